/*
 * Copies the three corners in the order given, which keeps the face's turning.
 */
#include "engine/rendering/Face.h"

namespace VantorEngine
{
Face::Face(const Point& p1, const Point& p2, const Point& p3)
    : P1(p1), P2(p2), P3(p3)
{
}
}
