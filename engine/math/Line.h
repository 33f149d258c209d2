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

    VantorEngine::Point GetPoint() const;
    Vector GetNormal() const;

    // For a point its distance from the line, positive on the normal's side;
    // for a vector (w 0) just its component along the normal.
    float SignedDistance(const Vec3& v) const;

    VantorEngine::Point Point;
    Vector Normal;
};
}
