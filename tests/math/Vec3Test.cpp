/*
 * Checks the tolerance of FloatEqual, index access and the dot product of Vec3, and its two text
 * forms. Each test builds its own values, so order does not matter.
 */
#include "engine/math/Vec3.h"

#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/CapturedOutput.h"

using VantorEngine::FloatEqual;
using VantorEngine::Vec3;

TEST(Vec3, FloatEqualBoundIsInclusive)
{
    struct Case
    {
        float A;
        float B;
        bool Equal;
    };
    // The last row has a difference of 0.001f itself and must still be equal; 0.002 is too much on
    // either side of zero.
    const Case cases[] = {
        {1.0f, 1.0f, true},
        {1.0f, 1.0005f, true},
        {1.0005f, 1.0f, true},
        {1.0f, 1.002f, false},
        {-1.0f, -1.002f, false},
        {0.0f, 0.001f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatEqual(c.A, c.B), c.Equal) << c.A << " vs " << c.B;
}

TEST(Vec3, IndexReachesXYAndW)
{
    Vec3 v(1.0f, 2.0f, 3.0f);
    // Index 2 writes w, so the third constructor argument, 3, is replaced by 5.
    v[2] = 5.0f;
    const Vec3& constant = v;
    EXPECT_EQ(constant[0], 1.0f);
    EXPECT_EQ(constant[1], 2.0f);
    EXPECT_EQ(v.w, 5.0f);
    // 1*4 + 2*5 + 3*6 = 32.
    EXPECT_EQ(Vec3::Dot3(Vec3(1, 2, 3), Vec3(4, 5, 6)), 32.0f);
}

TEST(Vec3, PrintsThroughTheLog)
{
    Testing::CapturedOutput output;
    Vec3(1.5f, -2.0f, 1.0f).Print();
    EXPECT_EQ(output.Lines(), (std::vector<std::string>{"Vector/Point:", "1.5", "-2", "1"}));

    std::ostringstream stream;
    stream << Vec3(1.5f, -2.0f, 0.0f);
    EXPECT_EQ(stream.str(), "[1.5 -2 0]");
}
