#include "engine/math/Interpolation.h"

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
