#pragma once

// One triangular mesh face as the indices of its three corners.

namespace VantorEngine
{
class IndexedFace
{
public:
    IndexedFace();
    IndexedFace(int i1, int i2, int i3);

    int I1;
    int I2;
    int I3;
};
}
