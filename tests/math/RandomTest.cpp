/*
 * Checks the random numbers against a fixed sequence that the fixture rewinds before each test, so
 * results repeat from run to run. Integer ranges draw from that same sequence, so the order and
 * number of calls within a test decide the expected values. Float ranges are checked by their
 * bounds.
 */
#include "engine/math/Random.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace
{
// Every test starts from the sequence's first value.
class Random : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VantorEngine::ResetRandom();
    }
};
}

TEST_F(Random, RepeatsTheClassicSequence)
{
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected)
        EXPECT_EQ(VantorEngine::NextRandom(), value);
}

TEST_F(Random, IntegersTakeTheRemainderAboveMin)
{
    // First values 41, 18467, 6334, 26500.
    EXPECT_EQ(VantorEngine::RandomInt(10, 20), 11);
    // 18467 % 10 = 7, and -5 + 7 = 2.
    EXPECT_EQ(VantorEngine::RandomInt(-5, 5), 2);
    // An empty range still draws a value but cannot divide by zero.
    EXPECT_EQ(VantorEngine::RandomInt(7, 7), 7);
    // The empty range used up 6334, so the fourth value comes next.
    EXPECT_EQ(VantorEngine::NextRandom(), 26500);
}

TEST_F(Random, FloatsStayInsideTheirRange)
{
    struct Case
    {
        float Min;
        float Max;
    };
    // Bounds may be equal or reversed, so the checks order them with min and max.
    const Case cases[] = {{-1, 1}, {3, 3}, {0, 0.001f}, {5, -5}, {-100, 250}};
    for (const Case& c : cases)
        for (int i = 0; i < 2000; ++i)
        {
            const float value = VantorEngine::RandomFloat(c.Min, c.Max);
            EXPECT_GE(value, std::min(c.Min, c.Max));
            EXPECT_LE(value, std::max(c.Min, c.Max));
        }
}

TEST_F(Random, FloatEndsAreReachable)
{
    bool sawMin = false;
    bool sawMax = false;
    // Both ends belong to the range. The cap on draws lets the test fail instead of running on
    // when one end is not reached.
    for (int i = 0; i < 200000 && !(sawMin && sawMax); ++i)
    {
        const float value = VantorEngine::RandomFloat(-1, 1);
        sawMin = sawMin || value == -1.0f;
        sawMax = sawMax || value == 1.0f;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMax);
}
