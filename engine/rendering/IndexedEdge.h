#pragma once

// One mesh edge as the indices of its two vertices.

namespace VantorEngine
{
class IndexedEdge
{
public:
    IndexedEdge();
    IndexedEdge(int i1, int i2);

    int I1;
    int I2;
};
}
