/*
 * Pins the easing curves to known values at their start, middle and end, and Progress to a
 * fraction that stays between 0 and 1. Both go through tables of named cases, and the name is
 * printed when a comparison fails. The curves need a tolerance because some expected values are
 * rounded to four decimals, while Progress is compared exactly.
 */
#include "engine/math/Interpolation.h"

#include <cmath>

#include <gtest/gtest.h>

namespace Interpolation = VantorEngine::Interpolation;

namespace
{
constexpr float Tolerance = 0.001f;
}

TEST(Interpolation, CurvesHitTheirEndsAndMiddles)
{
    struct Case
    {
        const char* Name;
        float Actual;
        float Expected;
    };
    // The exponential middle is 10 * (e^0.5 - 1) / (e - 1) = 3.7754, the logarithmic one 10 *
    // log2(1.5) = 5.8496. Power and PowerShifted run from their third argument to their second: 10
    // * (1 - 0.5^2) = 7.5 and 10 * (1 - 0.5)^3 = 1.25.
    const Case cases[] = {
        {"Linear at 0", Interpolation::Linear(2, 10, 0), 2},
        {"Linear at 1", Interpolation::Linear(2, 10, 1), 10},
        {"Linear extrapolates", Interpolation::Linear(0, 10, 1.5f), 15},
        {"Exponential at 0", Interpolation::Exponential(2, 10, 0), 2},
        {"Exponential at 1", Interpolation::Exponential(2, 10, 1), 10},
        {"Exponential at 0.5", Interpolation::Exponential(0, 10, 0.5f), 3.7754f},
        {"Logarithmic at 0", Interpolation::Logarithmic(2, 10, 0), 2},
        {"Logarithmic at 1", Interpolation::Logarithmic(2, 10, 1), 10},
        {"Logarithmic at 0.5", Interpolation::Logarithmic(0, 10, 0.5f), 5.8496f},
        {"Cosine at 0", Interpolation::Cosine(2, 10, 0), 2},
        {"Cosine at 0.5", Interpolation::Cosine(0, 10, 0.5f), 5},
        {"Cosine at 1", Interpolation::Cosine(2, 10, 1), 10},
        {"Power at 0", Interpolation::Power(2, 0, 10, 0), 10},
        {"Power at 0.5", Interpolation::Power(2, 0, 10, 0.5f), 7.5f},
        {"Power at 1", Interpolation::Power(2, 0, 10, 1), 0},
        {"PowerShifted at 0", Interpolation::PowerShifted(3, 0, 10, 0), 10},
        {"PowerShifted at 0.5", Interpolation::PowerShifted(3, 0, 10, 0.5f), 1.25f},
        {"PowerShifted at 1", Interpolation::PowerShifted(3, 0, 10, 1), 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.Actual, c.Expected, Tolerance) << c.Name;
}

TEST(Interpolation, ProgressStopsAtItsEnd)
{
    struct Case
    {
        const char* Name;
        float Elapsed;
        float Duration;
        float Expected;
    };
    // A stall gives 7 / 2 = 3.5, which is cut to 1. A duration that is zero, negative or NaN
    // counts as finished, so a caller waiting for 1 gets there, while a NaN elapsed time counts as
    // not started.
    const Case cases[] = {
        {"start", 0.0f, 2.0f, 0.0f},
        {"half way", 1.0f, 2.0f, 0.5f},
        {"end", 2.0f, 2.0f, 1.0f},
        {"a stall beyond the end", 7.0f, 2.0f, 1.0f},
        {"no duration", 0.0f, 0.0f, 1.0f},
        {"a negative duration", 1.0f, -2.0f, 1.0f},
        {"a duration not a number", 1.0f, std::nanf(""), 1.0f},
        {"an elapsed time not a number", std::nanf(""), 2.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Interpolation::Progress(c.Elapsed, c.Duration), c.Expected) << c.Name;
}
