#include "engine/math/Line.h"

namespace VantorEngine
{
namespace
{
Vector UnitVector(float x, float y)
{
    Vector v(x, y);
    v.Normalize();
    return v;
}
}

Line::Line(VantorEngine::Point start, VantorEngine::Point end, VantorEngine::Point inside)
{
    const Vector d = end - start;
    Point = start + d * 0.5f;
    // Try d turned a quarter clockwise; if the inside point is not behind it,
    // the other quarter turn is the outward normal.
    Normal = UnitVector(d.y, -d.x);
    if (SignedDistance(inside) < 0.0f)
        return;
    Normal = UnitVector(-d.y, d.x);
}

Line::Line(VantorEngine::Point point, Vector normal) : Point(point), Normal(UnitVector(normal.x, normal.y))
{
}
}
