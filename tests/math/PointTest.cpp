/*
 * Checks that w keeps positions, with 1, and directions, with 0, apart through arithmetic.
 * Distances and printing leave w out. A point counts as between two others when it lies on their
 * segment, ends included.
 */
#include "engine/math/Point.h"

#include <sstream>

#include <gtest/gtest.h>

#include "engine/math/Vector.h"

using VantorEngine::Point;
using VantorEngine::Vector;

namespace
{
void ExpectVec3(const VantorEngine::Vec3& actual, float x, float y, float w)
{
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
    EXPECT_FLOAT_EQ(actual.w, w);
}
}

TEST(Point, ArithmeticKeepsPositionsAndDirectionsApart)
{
    ExpectVec3(Point(1, 2) + Vector(3, 4), 4, 6, 1);
    ExpectVec3(Point(4, 6) - Point(1, 2), 3, 4, 0);
    ExpectVec3(Point(1, -2) * 3.0f, 3, -6, 1);
    ExpectVec3(-Point(1, -2), -1, 2, 1);
    ExpectVec3(Point(VantorEngine::Vec3(7, 8, 0)), 7, 8, 1);

    Point p(1, 1);
    // A w other than 1 shows that += and -= leave it as it was instead of setting it anew.
    p[2] = 0.5f;
    p += Vector(2, 3);
    ExpectVec3(p, 3, 4, 0.5f);
    p -= Vector(1, 1);
    ExpectVec3(p, 2, 3, 0.5f);
}

TEST(Point, DistancesIgnoreW)
{
    Point a(1, 1);
    Point b(4, 5);
    b[2] = 9.0f;
    EXPECT_FLOAT_EQ(Point::Distance(a, b), 5.0f);
    EXPECT_FLOAT_EQ(Point::DistanceSquared(a, b), 25.0f);
}

TEST(Point, InBetweenOnlyOnTheSegment)
{
    struct Case
    {
        Point P;
        bool Inside;
    };
    const Point a(0, 0);
    const Point b(4, 2);
    // (6, 3) and (-2, -1) lie on the line through a and b but past its ends, while (2, 1.5) lies
    // beside it.
    const Case cases[] = {
        {Point(2, 1), true},
        {Point(0, 0), true},
        {Point(4, 2), true},
        {Point(6, 3), false},
        {Point(-2, -1), false},
        {Point(2, 1.5f), false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Point::InBetween(a, b, c.P), c.Inside) << c.P;
        EXPECT_EQ(c.P.InBetween(a, b), c.Inside) << c.P;
    }
}

TEST(Point, Prints)
{
    std::ostringstream stream;
    stream << Point(1.5f, -2);
    EXPECT_EQ(stream.str(), "(1.5,-2)");
}
