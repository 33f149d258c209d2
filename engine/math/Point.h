#pragma once

#include <ostream>

#include "engine/math/Vec3.h"
#include "engine/math/Vector.h"

namespace VantorEngine
{
// A position in the world: a Vec3 whose w is 1, so translations move it.
class Point : public Vec3
{
public:
    // The constructors and the arithmetic the rays use on every edge they
    // try are inline.
    Point() : Vec3(0.0f, 0.0f, 1.0f) {}
    Point(float x, float y) : Vec3(x, y, 1.0f) {}
    Point(const Vec3& v) : Vec3(v.x, v.y, 1.0f) {}

    Vector operator-(const Point& other) const { return Vector(x - other.x, y - other.y); }
    Point operator+(const Vector& offset) const { return Point(x + offset.x, y + offset.y); }
    Point operator*(float scale) const;
    Point& operator+=(const Vector& offset);
    Point& operator-=(const Vector& offset);
    Point operator-() const;

    // Both ignore w.
    static float Distance(const Point& a, const Point& b);
    static float DistanceSquared(const Point& a, const Point& b);

    // True when p lies on the segment from a to b, within the tolerance.
    static bool InBetween(const Point& a, const Point& b, const Point& p);
    bool InBetween(const Point& a, const Point& b) const;
};

// Writes "(x,y)".
std::ostream& operator<<(std::ostream& stream, const Point& p);
}
