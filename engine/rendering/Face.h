#pragma once

// One triangular mesh face as the positions of its three corners.

#include "engine/math/Point.h"

namespace VantorEngine
{
class Face
{
public:
    Face() = default;
    Face(const Point& p1, const Point& p2, const Point& p3);

    Point P1;
    Point P2;
    Point P3;
};
}
