/*
 * Pins down the two-dimensional Vector: rotation, signed angles, length, arithmetic and printing.
 * Rotation and angles share one convention, positive counter-clockwise in radians, and are
 * compared within a tolerance. The other results are compared without that tolerance, and w is
 * followed separately from x and y.
 */
#include "engine/math/Vector.h"

#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

using VantorEngine::Vector;

namespace
{
// HalfPi is a rounded float, so a quarter turn of (1, 0) leaves an x close to 0 rather than
// exactly 0.
constexpr float Tolerance = 0.001f;
constexpr float HalfPi = 1.5707964f;
}

TEST(Vector, RotateTurnsCounterClockwise)
{
    struct Case
    {
        Vector In;
        float Radians;
        float X;
        float Y;
    };
    // A quarter turn takes (x, y) to (-y, x), so (0, 2) becomes (-2, 0); a half turn negates both
    // parts.
    const Case cases[] = {
        {Vector(1, 0), HalfPi, 0, 1},
        {Vector(1, 0), -HalfPi, 0, -1},
        {Vector(0, 2), HalfPi, -2, 0},
        {Vector(3, 4), 2 * HalfPi, -3, -4},
        {Vector(3, 4), 0, 3, 4},
    };
    for (const Case& c : cases)
    {
        const Vector out = Vector::Rotate(c.In, c.Radians);
        EXPECT_NEAR(out.x, c.X, Tolerance) << c.In << " by " << c.Radians;
        EXPECT_NEAR(out.y, c.Y, Tolerance) << c.In << " by " << c.Radians;
        EXPECT_EQ(out.w, 0.0f);
    }
}

TEST(Vector, AnglesAreSignedCounterClockwise)
{
    struct Case
    {
        Vector A;
        Vector B;
        float Between;
    };
    // The sign depends on the order of the arguments: from the x axis to the y axis is +HalfPi,
    // the way back -HalfPi.
    const Case cases[] = {
        {Vector(1, 0), Vector(0, 1), HalfPi},
        {Vector(0, 1), Vector(1, 0), -HalfPi},
        {Vector(1, 1), Vector(2, 2), 0},
        {Vector(1, 0), Vector(-1, 0), 2 * HalfPi},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Vector::AngleBetween(c.A, c.B), c.Between, Tolerance) << c.A << " to " << c.B;

    EXPECT_NEAR(Vector(0, 1).GetAngle(), HalfPi, Tolerance);
    // (-1, -1) lies at -135 degrees, which is -1.5 quarter turns, not +225.
    EXPECT_NEAR(Vector(-1, -1).GetAngle(), -1.5f * HalfPi, Tolerance);
}

TEST(Vector, MagnitudeAndNormalize)
{
    Vector v(3, 4);
    EXPECT_FLOAT_EQ(v.Magnitude(), 5.0f);
    EXPECT_FLOAT_EQ(v.MagnitudeSquared(), 25.0f);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);

    Vector zero;
    zero.Normalize();
    // A zero vector has no direction: dividing 0 by its length 0 gives NaN in both parts, so
    // callers must test for zero length first.
    EXPECT_TRUE(std::isnan(zero.x) && std::isnan(zero.y));
}

TEST(Vector, ArithmeticAndAssignmentKeepW)
{
    Vector sum = Vector(1, 2) + Vector(3, 4);
    sum += Vector(1, 1);
    EXPECT_EQ(sum.x, 5.0f);
    EXPECT_EQ(sum.y, 7.0f);
    const Vector difference = Vector(1, 2) - Vector(3, 5);
    EXPECT_EQ(difference.x, -2.0f);
    EXPECT_EQ(difference.y, -3.0f);
    EXPECT_EQ(Vector::DotProduct(Vector(1, 2), Vector(3, 4)), 11.0f);

    Vector scaled(1, -2);
    const Vector constant(1, -2);
    EXPECT_EQ((scaled * 2.0f).y, -4.0f);
    EXPECT_EQ((constant * 2.0f).y, -4.0f);

    Vector target;
    target[2] = 7.0f;
    target = Vector(8, 9);
    EXPECT_EQ(target.x, 8.0f);
    EXPECT_EQ(target.y, 9.0f);
    // Assignment copies x and y but leaves the target's own w, here 7, in place.
    EXPECT_EQ(target.w, 7.0f);
}

TEST(Vector, Prints)
{
    std::ostringstream stream;
    stream << Vector(1.5f, -2);
    EXPECT_EQ(stream.str(), "<1.5,-2>");
}
