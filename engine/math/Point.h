#pragma once

#include <ostream>

#include "engine/math/Vec3.h"

namespace VantorEngine
{
class Vector;

// A position in the world: a Vec3 whose w is 1, so translations move it.
class Point : public Vec3
{
public:
    Point();
    Point(float x, float y);
    Point(const Vec3& v);

    Vector operator-(const Point& other) const;
    Point operator+(const Vector& offset) const;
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
