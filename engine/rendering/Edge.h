#pragma once

// One mesh edge as the positions of its two vertices.

#include "engine/math/Point.h"

namespace VantorEngine
{
class Edge
{
public:
    Edge() = default;
    Edge(const Point& p1, const Point& p2);

    Point P1;
    Point P2;
};
}
