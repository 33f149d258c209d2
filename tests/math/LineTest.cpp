/*
 * Checks lines built from an edge and a point on its inner side, or from a point and a normal. The
 * edge form picks, of the edge's two perpendiculars, the one facing away from the inside point,
 * which makes signed distances negative on that side. The normal is brought to length 1; otherwise
 * distances would be scaled by its length.
 */
#include "engine/math/Line.h"

#include <gtest/gtest.h>

using VantorEngine::Line;
using VantorEngine::Point;
using VantorEngine::Vector;

namespace
{
constexpr float Tolerance = 0.001f;
}

TEST(Line, NormalPointsAwayFromTheInside)
{
    struct Case
    {
        Point Start;
        Point End;
        Point Inside;
        Vector Normal;
        Point Probe;
        float Distance;
    };
    // With the normal (0, -1) and a line along the x axis, the probe (5, 2) measures 0 * 5 - 1 * 2
    // = -2. Moving the inside point below the axis flips the normal and with it the sign.
    const Case cases[] = {
        {Point(0, 0), Point(1, 0), Point(0, 1), Vector(0, -1), Point(5, 2), -2},
        {Point(0, 0), Point(1, 0), Point(0, -1), Vector(0, 1), Point(5, 2), 2},
        {Point(2, 0), Point(2, 4), Point(0, 0), Vector(1, 0), Point(5, 9), 3},
        {Point(2, 4), Point(2, 0), Point(3, 1), Vector(-1, 0), Point(5, 9), -3},
        {Point(0, 0), Point(2, 2), Point(0, 2), Vector(0.7071f, -0.7071f), Point(0, 2), -1.4142f},
        // An inside point on the line keeps the second normal.
        {Point(0, 0), Point(1, 0), Point(7, 0), Vector(0, 1), Point(7, 0), 0},
    };
    for (const Case& c : cases)
    {
        const Line line(c.Start, c.End, c.Inside);
        EXPECT_NEAR(line.GetNormal().x, c.Normal.x, Tolerance) << c.Start << c.End << c.Inside;
        EXPECT_NEAR(line.GetNormal().y, c.Normal.y, Tolerance) << c.Start << c.End << c.Inside;
        EXPECT_NEAR(line.SignedDistance(c.Probe), c.Distance, Tolerance) << c.Start << c.End << c.Probe;
    }
}

TEST(Line, PassesThroughTheEdgeMidpoint)
{
    const Line line(Point(2, 2), Point(6, 4), Point(0, 9));
    EXPECT_FLOAT_EQ(line.GetPoint().x, 4.0f);
    EXPECT_FLOAT_EQ(line.GetPoint().y, 3.0f);
}

TEST(Line, PointAndNormalFormNormalises)
{
    const Line line(Point(1, 1), Vector(0, 5));
    EXPECT_FLOAT_EQ(line.GetNormal().y, 1.0f);
    EXPECT_FLOAT_EQ(line.SignedDistance(Point(9, 4)), 3.0f);
    // A direction is measured along the normal only, wherever the line lies.
    EXPECT_FLOAT_EQ(line.SignedDistance(Vector(9, 4)), 4.0f);

    // In this form w is minus the dot product of normal and point, so 0 * 9 + 1 * 4 - 1 gives the
    // same 3 as SignedDistance above.
    const VantorEngine::Vec3 equation(line);
    EXPECT_FLOAT_EQ(equation.x, 0.0f);
    EXPECT_FLOAT_EQ(equation.y, 1.0f);
    EXPECT_FLOAT_EQ(equation.w, -1.0f);
}
