/*
 * Length, angle and componentwise arithmetic on x and y, with w left out of every result.
 * Trigonometry runs in double and is rounded to float at the end.
 */
#include "engine/math/Vector.h"

#include <cmath>

namespace VantorEngine
{
Vector& Vector::operator=(const Vector& other)
{
    x = other.x;
    y = other.y;
    return *this;
}

float Vector::Magnitude() const
{
    return std::sqrt(MagnitudeSquared());
}

void Vector::Normalize()
{
    // Taken once up front, since dividing x would change the magnitude used for y.
    const float magnitude = Magnitude();
    x /= magnitude;
    y /= magnitude;
}

Vector Vector::Rotate(Vector v, float radians)
{
    const float s = static_cast<float>(std::sin(static_cast<double>(radians)));
    const float c = static_cast<float>(std::cos(static_cast<double>(radians)));
    // A quarter turn has s = 1 and c near 0, taking (1, 0) to about (0, 1).
    return Vector(v.x * c - v.y * s, v.x * s + v.y * c);
}

float Vector::GetAngle() const
{
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

float Vector::AngleBetween(const Vector& a, const Vector& b)
{
    const float cross = a.x * b.y - b.x * a.y;
    const float dot = a.x * b.x + a.y * b.y;
    // Both terms scale with the two lengths, so neither vector need be normalised: (2, 0) and (0,
    // 3) give cross 6 and dot 0, a quarter turn.
    return static_cast<float>(std::atan2(static_cast<double>(cross), static_cast<double>(dot)));
}

Vector& Vector::operator+=(const Vector& other)
{
    x += other.x;
    y += other.y;
    return *this;
}

Vector Vector::operator+(const Vector& other) const
{
    return Vector(x + other.x, y + other.y);
}

Vector Vector::operator-(const Vector& other) const
{
    return Vector(x - other.x, y - other.y);
}

std::ostream& operator<<(std::ostream& stream, const Vector& v)
{
    return stream << "<" << v.x << "," << v.y << ">";
}
}
