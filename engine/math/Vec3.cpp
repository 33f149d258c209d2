/*
 * Writes the three components as text, to the log or to a stream, and compares floats within a
 * tolerance.
 */
#include "engine/math/Vec3.h"

#include <sstream>

#include "engine/core/Log.h"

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
    // NaN fails both comparisons, so it equals nothing, and neither do two equal infinities, whose
    // difference is NaN.
    return difference >= -Tolerance && difference <= Tolerance;
}

std::ostream& operator<<(std::ostream& stream, const Vec3& v)
{
    return stream << "[" << v.x << " " << v.y << " " << v.w << "]";
}
}
