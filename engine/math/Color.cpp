/*
 * Holds four floats that the constructors, the component setters and the arithmetic clamp, while
 * Set stores its input untouched. The operators build their result through the four-value
 * constructor, so the clamp falls once, on the finished sum, difference or product. The Under pair
 * wraps the ordinary saved form in one more key, so what it writes has to be read back through its
 * own counterpart.
 */
#include "engine/math/Color.h"

#include <algorithm>

#include "engine/core/Serializer.h"

namespace VantorEngine
{
namespace
{
float Clamped(float value)
{
    // The argument order settles not a number: std::max finds 0 < NaN false and returns its first
    // argument, 0.
    return std::min(1.0f, std::max(0.0f, value));
}
}

Color::Color() : Color(1.0f, 1.0f, 1.0f, 1.0f)
{
}

Color::Color(float r, float g, float b) : Color(r, g, b, 1.0f)
{
}

Color::Color(float r, float g, float b, float a) : R(Clamped(r)), G(Clamped(g)), B(Clamped(b)), A(Clamped(a))
{
}

float Color::GetR() const
{
    return R;
}

float Color::GetG() const
{
    return G;
}

float Color::GetB() const
{
    return B;
}

float Color::GetA() const
{
    return A;
}

void Color::SetR(float r)
{
    R = Clamped(r);
}

void Color::SetG(float g)
{
    G = Clamped(g);
}

void Color::SetB(float b)
{
    B = Clamped(b);
}

void Color::SetA(float a)
{
    A = Clamped(a);
}

void Color::SetAll(float r, float g, float b, float a)
{
    *this = Color(r, g, b, a);
}

void Color::Set(const float* values)
{
    // Needs four readable floats at values.
    R = values[0];
    G = values[1];
    B = values[2];
    A = values[3];
}

const float* Color::Data() const
{
    // The pointer reaches into this object, so it lasts only as long as the colour does.
    return &R;
}

Color Color::operator+(const Color& other) const
{
    return Color(R + other.R, G + other.G, B + other.B, A + other.A);
}

Color Color::operator-(const Color& other) const
{
    // Two opaque colours leave an alpha of 0.
    return Color(R - other.R, G - other.G, B - other.B, A - other.A);
}

Color Color::operator*(const Color& other) const
{
    return Color(R * other.R, G * other.G, B * other.B, A * other.A);
}

void Color::Serialize(Serializer& serializer)
{
    Serializer color = serializer.GetChild("Color");
    color.WriteFloat("R", R);
    color.WriteFloat("G", G);
    color.WriteFloat("B", B);
    color.WriteFloat("A", A);
    serializer.Append(color, "Color");
}

void Color::Deserialize(Serializer& serializer)
{
    const Serializer color = serializer.ViewChild("Color");
    float r;
    float g;
    float b;
    float a;
    color.ReadFloat("R", r);
    color.ReadFloat("G", g);
    color.ReadFloat("B", b);
    color.ReadFloat("A", a);
    // Going through SetAll clamps what was read, so a saved 1.5 loads as 1.
    SetAll(r, g, b, a);
}

void Color::SerializeUnder(Serializer& fields, const std::string& key)
{
    Serializer color = fields.GetChild(key);
    Serialize(color);
    fields.Append(color, key);
}

void Color::DeserializeUnder(const Serializer& fields, const std::string& key)
{
    Serializer color = fields.ViewChild(key);
    Deserialize(color);
}
}
