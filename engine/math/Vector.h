#pragma once

#include <ostream>

#include "engine/math/Vec3.h"

namespace VantorEngine
{
// A direction or offset: a Vec3 whose w is 0, so translations leave it alone.
class Vector : public Vec3
{
public:
    // The constructors and the arithmetic the rays use on every edge they
    // try are inline.
    Vector() : Vec3(0.0f, 0.0f, 0.0f) {}
    Vector(float x, float y) : Vec3(x, y, 0.0f) {}
    Vector(const Vec3& v) : Vec3(v.x, v.y, 0.0f) {}
    Vector(const Vector& other) = default;

    // Copies x and y only; the target keeps its own w.
    Vector& operator=(const Vector& other);

    float Magnitude() const;
    float MagnitudeSquared() const { return x * x + y * y; }

    // Divides by the magnitude in place; a zero vector turns into NaNs, so
    // callers normalise only vectors with a direction.
    void Normalize();

    static float DotProduct(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y; }

    // Turns v counter-clockwise by radians.
    static Vector Rotate(Vector v, float radians);

    // Direction in radians, counter-clockwise from the x axis.
    float GetAngle() const;

    // Signed angle that turns a onto b, positive counter-clockwise.
    static float AngleBetween(const Vector& a, const Vector& b);

    Vector& operator+=(const Vector& other);
    Vector operator+(const Vector& other) const;
    Vector operator-(const Vector& other) const;

    // Non-const so that it and the free form below never tie: a modifiable
    // vector takes this one, a const one the free form; both give the same.
    Vector operator*(float scale) { return Vector(x * scale, y * scale); }
};

inline Vector operator*(const Vector& v, float scale)
{
    return Vector(v.x * scale, v.y * scale);
}

// Writes "<x,y>".
std::ostream& operator<<(std::ostream& stream, const Vector& v);
}
