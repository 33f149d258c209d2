#include "engine/math/Vector.h"

#include <cmath>

namespace VantorEngine
{
Vector::Vector() : Vec3(0.0f, 0.0f, 0.0f)
{
}

Vector::Vector(float x, float y) : Vec3(x, y, 0.0f)
{
}

Vector::Vector(const Vec3& v) : Vec3(v.x, v.y, 0.0f)
{
}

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

float Vector::MagnitudeSquared() const
{
    return x * x + y * y;
}

void Vector::Normalize()
{
    const float magnitude = Magnitude();
    x /= magnitude;
    y /= magnitude;
}

float Vector::DotProduct(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y;
}

Vector Vector::Rotate(Vector v, float radians)
{
    const float s = static_cast<float>(std::sin(static_cast<double>(radians)));
    const float c = static_cast<float>(std::cos(static_cast<double>(radians)));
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

Vector Vector::operator*(float scale)
{
    return Vector(x * scale, y * scale);
}

Vector operator*(const Vector& v, float scale)
{
    return Vector(v.x * scale, v.y * scale);
}

std::ostream& operator<<(std::ostream& stream, const Vector& v)
{
    return stream << "<" << v.x << "," << v.y << ">";
}
}
