#include "engine/math/Vec3.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/math/Line.h"

namespace VantorEngine
{
namespace
{
std::string FloatText(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}
}

Vec3::Vec3() : x(0.0f), y(0.0f), w(0.0f)
{
}

Vec3::Vec3(float x, float y, float w) : x(x), y(y), w(w)
{
}

Vec3::Vec3(const Line& line)
{
    const Vector normal = line.GetNormal();
    const Point point = line.GetPoint();
    x = normal.x;
    y = normal.y;
    w = -(normal.x * point.x + normal.y * point.y);
}

float& Vec3::operator[](int i)
{
    return i == 0 ? x : (i == 1 ? y : w);
}

float Vec3::operator[](int i) const
{
    return i == 0 ? x : (i == 1 ? y : w);
}

float Vec3::Dot3(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.w * b.w;
}

void Vec3::Print() const
{
    Log::Line("Vector/Point:");
    PrintComponents();
}

void Vec3::PrintComponents() const
{
    Log::Line(FloatText(x));
    Log::Line(FloatText(y));
    Log::Line(FloatText(w));
}

bool FloatEqual(float a, float b)
{
    const float difference = a - b;
    return difference >= -Tolerance && difference <= Tolerance;
}

std::ostream& operator<<(std::ostream& stream, const Vec3& v)
{
    return stream << "[" << v.x << " " << v.y << " " << v.w << "]";
}
}
