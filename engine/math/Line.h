#pragma once

#include "engine/math/Point.h"
#include "engine/math/Vector.h"

namespace VantorEngine
{
// A half-plane: a point on its boundary and the unit normal pointing away
// from the inside, so signed distances are negative inside.
class Line
{
public:
    // The line through start and end whose inside holds inside; start and
    // end must differ.
    Line(VantorEngine::Point start, VantorEngine::Point end, VantorEngine::Point inside);

    // The normal is normalised here.
    Line(VantorEngine::Point point, Vector normal);

    VantorEngine::Point GetPoint() const { return Point; }
    Vector GetNormal() const { return Normal; }

    // For a point its distance from the line, positive on the normal's side;
    // for a vector (w 0) just its component along the normal. Inline, as the
    // rays ask it for every edge they try.
    float SignedDistance(const Vec3& v) const { return Vec3::Dot3(Vec3(*this), v); }

    VantorEngine::Point Point;
    Vector Normal;
};

inline Vec3::Vec3(const Line& line)
    : x(line.Normal.x), y(line.Normal.y), w(-(line.Normal.x * line.Point.x + line.Normal.y * line.Point.y))
{
}
}
