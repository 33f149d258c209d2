/*
 * Each curve turns t into a weight and moves from a towards b by that share; all but Linear work
 * the weight out in double and narrow it in Blend. Progress yields a share that already fits the
 * range t is meant for.
 */
#include "engine/math/Interpolation.h"

#include <algorithm>
#include <cmath>

namespace VantorEngine::Interpolation
{
namespace
{
// Single-precision e, e - 1 and pi, widened, so the curves hit their ends
// exactly.
constexpr double E = static_cast<double>(2.7182817f);
constexpr double EMinusOne = static_cast<double>(1.7182817f);
constexpr double Pi = static_cast<double>(3.1415927f);
constexpr double Ln2 = 0.6931471805599453;

float Blend(float a, float b, double weight)
{
    return a + (b - a) * static_cast<float>(weight);
}
}

float Linear(float a, float b, float t)
{
    return a + (b - a) * t;
}

float Exponential(float a, float b, float t)
{
    // Slow at first: t = 0.5 weighs (1.6487 - 1) / 1.7183, about 0.378.
    return Blend(a, b, (std::pow(E, static_cast<double>(t)) - 1.0) / EMinusOne);
}

float Logarithmic(float a, float b, float t)
{
    return Blend(a, b, std::log(static_cast<double>(t) + 1.0) / Ln2);
}

float Cosine(float a, float b, float t)
{
    return Blend(a, b, 0.5 * (1.0 - std::cos(Pi * t)));
}

float PowerShifted(int n, float a, float b, float t)
{
    // The absolute value keeps odd powers positive: n = 3 and t = 0.5 weigh 0.125, not -0.125.
    return Blend(a, b, std::fabs(std::pow(static_cast<double>(t) - 1.0, n)));
}

float Power(int n, float a, float b, float t)
{
    return Blend(a, b, 1.0 - std::pow(static_cast<double>(t), n));
}

float Progress(float elapsed, float duration)
{
    if (!(duration > 0.0f))
        return 1.0f;
    const float share = elapsed / duration;
    // An elapsed time that is not a number fails this test and gives 0.
    return share > 0.0f ? std::min(share, 1.0f) : 0.0f;
}
}
