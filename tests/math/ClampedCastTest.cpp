/*
 * Checks that ClampedCast turns floating-point values into integers by dropping the fraction,
 * holds them within the given bounds, and turns NaN into the lowest bound.
 */
#include "engine/math/ClampedCast.h"

#include <limits>

#include <gtest/gtest.h>

#include "tests/support/NotFinite.h"

using VantorEngine::ClampedCast;

namespace
{
constexpr int IntMax = std::numeric_limits<int>::max();
constexpr int IntMin = std::numeric_limits<int>::min();
constexpr unsigned UnsignedMax = std::numeric_limits<unsigned>::max();
}

// Run under the sanitizers, a cast out of range here would stop the test.
TEST(ClampedCast, EveryFloatLandsWithinTheBounds)
{
    struct Case
    {
        float Value;
        int Lowest;
        int Highest;
        int Expected;
    };
    // IntMax has no exact float and rounds up to 2147483648, which no int can hold. 2147483520 is
    // the largest float below that, so it must pass unchanged, while IntMin is exact as a float.
    const Case cases[] = {
        {2.9f, 0, 10, 2},         {-2.9f, -10, 10, -2},     {-0.5f, 0, 10, 0},
        {12.0f, 0, 10, 10},       {-12.0f, -1, 10, -1},     {Testing::NaN, -1, 10, -1},
        {Testing::Infinity, 1, 4096, 4096},                 {-Testing::Infinity, 1, 4096, 1},
        {1e38f, IntMin, IntMax, IntMax},                    {-1e38f, IntMin, IntMax, IntMin},
        {2147483520.0f, IntMin, IntMax, 2147483520},        {-2147483648.0f, IntMin, IntMax, IntMin},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampedCast(c.Value, c.Lowest, c.Highest), c.Expected) << c.Value;
}

TEST(ClampedCast, UnsignedAndDoubleBoundsHoldToo)
{
    EXPECT_EQ(ClampedCast(1e39, 0u, UnsignedMax), UnsignedMax);
    // Half above the highest unsigned value still gives that value, and the next line, one lower,
    // must drop to 4294967294 without being clamped.
    EXPECT_EQ(ClampedCast(4294967295.5, 0u, UnsignedMax), UnsignedMax);
    EXPECT_EQ(ClampedCast(4294967294.5, 0u, UnsignedMax), 4294967294u);
    EXPECT_EQ(ClampedCast(-1e308, 0u, UnsignedMax), 0u);
    EXPECT_EQ(ClampedCast(Testing::NaN * 2.0, 3u, 7u), 3u);
    EXPECT_EQ(ClampedCast(5.75f, 3u, 7u), 5u);
}
