#include "engine/math/RayTarget.h"

#include <gtest/gtest.h>

#include "engine/math/Ray.h"

using VantorEngine::Point;
using VantorEngine::Ray;
using VantorEngine::RayTarget;
using VantorEngine::Vector;

// The quick tests that let searches pass a box by must never pass one that a
// ray meets: near the origin, and a million units out, where floats lie a
// sixteenth apart and a box's corners round by more than a hair.
TEST(RayTargetTest, ABoxARayMeetsIsNeverPassedBy)
{
    struct Case
    {
        Point Centre;
        float HalfWidth;
        float HalfHeight;
        Point From;
        Vector Direction;
    };
    const Case cases[] = {
        {Point(0, 0), 1, 1, Point(-5, 0.5f), Vector(1, 0)},
        {Point(3, 2), 0.05f, 0.02f, Point(0, 0), Vector(3, 2.01f)},
        {Point(20000.5f, -34999.5f), 0.5f, 0.5f, Point(19990, -35000), Vector(1, 0.05f)},
        {Point(999991.062f, -999992.562f), 0.0392863266f, 0.100048535f, Point(999992.188f, -999993),
         Vector(-0.954466403f, 0.529953957f)},
        {Point(999997.625f, -999994.562f), 0.101495571f, 0.0987209827f, Point(999995.125f, -999992.75f),
         Vector(0.742057562f, -0.614307046f)},
        {Point(1000001.69f, -999995.938f), 0.0985926464f, 0.038109228f, Point(1000002.31f, -999992.438f),
         Vector(-0.161168277f, -0.718192101f)},
        {Point(1000007.38f, -1000006.94f), 0.100522026f, 0.0562967323f, Point(1000006.56f, -1000009.69f),
         Vector(0.26407671f, 0.732047439f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Centre);
        const RayTarget target(nullptr, c.Centre, c.HalfWidth, c.HalfHeight, c.From);
        Ray ray(c.From, c.Direction, 14, 1);
        ASSERT_TRUE(ray.IsCollidingWithTarget(target));
        EXPECT_TRUE(target.MayBeHitAlong(ray.Direction));
        EXPECT_LE(target.NearestDistance, ray.Scale);
    }
}
