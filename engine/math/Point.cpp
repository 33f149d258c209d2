/*
 * Shifts points by vectors and measures between them, touching only x and y.
 */
#include "engine/math/Point.h"

#include <cmath>

#include "engine/math/Vector.h"

namespace VantorEngine
{
Point Point::operator*(float scale) const
{
    return Point(x * scale, y * scale);
}

Point& Point::operator+=(const Vector& offset)
{
    x += offset.x;
    y += offset.y;
    return *this;
}

Point& Point::operator-=(const Vector& offset)
{
    x -= offset.x;
    y -= offset.y;
    return *this;
}

Point Point::operator-() const
{
    return Point(-x, -y);
}

float Point::Distance(const Point& a, const Point& b)
{
    return std::sqrt(DistanceSquared(a, b));
}

float Point::DistanceSquared(const Point& a, const Point& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return dx * dx + dy * dy;
}

bool Point::InBetween(const Point& a, const Point& b, const Point& p)
{
    // The way through p is longer than the straight one unless p is on the segment: from (0,0) to
    // (4,0), p = (2,0) gives 0 and p = (5,0) gives 2.
    const float detour = Distance(a, p) + Distance(p, b) - Distance(a, b);
    // Rounding can push the detour slightly below 0, hence the absolute value.
    return std::fabs(detour) < Tolerance;
}

bool Point::InBetween(const Point& a, const Point& b) const
{
    return InBetween(a, b, *this);
}

std::ostream& operator<<(std::ostream& stream, const Point& p)
{
    return stream << "(" << p.x << "," << p.y << ")";
}
}
