#include "engine/components/DragWithMouse.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/Collision.h"
#include "engine/core/Serializer.h"
#include "tests/components/TransformTesting.h"
#include "tests/support/JsonText.h"

using VantorEngine::Point;
using VantorEngine::Vector;
using VantorEngine::Components::DragWithMouse;
using VantorEngine::Components::Physics;
using VantorEngine::Components::Transform;
using Testing::SteppedLevel;

// The glade runs in a WindowFixture: its renderer, which turns the mouse
// into world points, needs an OpenGL context.
namespace
{
// Frames of 0.1 seconds, so a pull's velocity is 5 times the remaining way.
class DragTest : public Testing::TransformFixture
{
protected:
    DragTest() { FrameSeconds = 0.1; }

    // Before the first frame the last frame's time is still 0.
    static SteppedLevel::Step FirstFrame()
    {
        return [](SteppedLevel&) {};
    }

    static Point& Position(SteppedLevel& level, const std::string& name)
    {
        return Get<Transform>(level, name).Position;
    }
};

void ExpectPoint(const VantorEngine::Vec3& actual, float x, float y, const std::string& what)
{
    EXPECT_NEAR(actual.x, x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, y, 1e-4f) << what;
}
}

TEST_F(DragTest, ALeftPressOnTheBoxStartsADragAndAnyReleaseEndsIt)
{
    struct Case
    {
        int Button;
        Point Where;
        bool Drags;
    };
    // The Crate's box spans 1.5 to 2.5 across and -0.5 to 0.5 up.
    const std::vector<Case> cases = {
        {LeftButton, Point(2.5f, 0.5f), true},    {LeftButton, Point(1.5f, -0.5f), true},
        {LeftButton, Point(2.51f, 0.0f), false}, {RightButton, Point(2.0f, 0.0f), false},
    };
    Run(Glade(""), {[&cases](SteppedLevel& level) {
            DragWithMouse& drag = Get<DragWithMouse>(level, "Crate");
            for (const Case& c : cases)
            {
                Press(c.Button, c.Where);
                EXPECT_EQ(drag.Dragging, c.Drags) << c.Where;
                Get<Physics>(level, "Crate").Velocity = Vector(1.0f, -3.0f);
                Release(RightButton, Point(0.0f, 0.0f));
                EXPECT_FALSE(drag.Dragging);
                // The release stops only a dragged body, active or not.
                ExpectPoint(Get<Physics>(level, "Crate").Velocity, c.Drags ? 0.0f : 1.0f, c.Drags ? 0.0f : -3.0f,
                            "velocity");
                if (c.Drags)
                    ExpectPoint(drag.Target, 2.0f, 0.0f, "target parked on the body");
            }
        }});
}

TEST_F(DragTest, PullCoversHalfTheWayToATargetHeldWithinTheReach)
{
    struct Case
    {
        std::string Controls;
        Point Mouse;
        Point Target;
    };
    const std::vector<Case> cases = {
        {Controls("0.5", "1", "5"), Point(4.0f, 0.0f), Point(4.0f, 0.0f)},
        {Controls("0.5", "1", "5"), Point(10.0f, 0.0f), Point(5.0f, 0.0f)},
        {Controls("0.5", "1", "5"), Point(0.0f, 5.0f), Point(0.0f, 5.0f)},
        {Controls("0.5", "1", "3"), Point(0.0f, -6.0f), Point(0.0f, -3.0f)},
        {"", Point(0.0f, 8.0f), Point(0.0f, 5.0f)},
        {Controls("0.5", "1", "-2"), Point(4.0f, 0.0f), Point(0.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Controls);
        Point start;
        Run(Glade(c.Controls), {FirstFrame(),
                                [&c, &start](SteppedLevel& level) {
                                    Get<DragWithMouse>(level, "Crate").Active = true;
                                    Press(LeftButton, Point(2.0f, 0.0f));
                                    Move(static_cast<int>(c.Mouse.x), static_cast<int>(c.Mouse.y));
                                    start = Position(level, "Crate");
                                },
                                [&c, &start](SteppedLevel& level) {
                                    // The time scale stays 1: five times the way per second is half in a frame.
                                    ExpectPoint(Get<DragWithMouse>(level, "Crate").Target, c.Target.x, c.Target.y,
                                                "target");
                                    ExpectPoint(Get<Physics>(level, "Crate").Velocity, (c.Target.x - start.x) * 5.0f,
                                                (c.Target.y - start.y) * 5.0f, "velocity");
                                }});
    }
}

TEST_F(DragTest, SlowMotionPullsJustAsFarPerFrameAndAFrozenFrameKeepsTheVelocity)
{
    struct Case
    {
        std::string SlowMotionSpeed;
        float Velocity;
    };
    // Half of the 2 units to the target in a frame of 0.1 scaled by the
    // speed; at speed 0 the velocity is left as it was.
    for (const Case& c : {Case{"0.5", 20.0f}, Case{"0", 0.0f}})
    {
        SCOPED_TRACE(c.SlowMotionSpeed);
        Run(Glade(Controls(c.SlowMotionSpeed, "1", "5")),
            {FirstFrame(),
             [](SteppedLevel&) {
                 ReleaseKey(Space);
                 Release(LeftButton, Point(2.0f, 0.0f));
                 Press(LeftButton, Point(2.0f, 0.0f));
                 Move(4, 0);
             },
             [&c](SteppedLevel& level) {
                 EXPECT_EQ(Get<DragWithMouse>(level, "Crate").Target.x, 4.0f);
                 EXPECT_FLOAT_EQ(Get<Physics>(level, "Crate").Velocity.x, c.Velocity);
             },
             [](SteppedLevel& level) {
                 const Point& crate = Position(level, "Crate");
                 EXPECT_TRUE(std::isfinite(crate.x) && std::isfinite(crate.y));
             }});
    }
}

TEST_F(DragTest, MotionMovesTheTargetOnlyWhileActiveAndDragging)
{
    Run(Glade(""), {[](SteppedLevel& level) {
            DragWithMouse& drag = Get<DragWithMouse>(level, "Crate");
            Move(3, 1);
            drag.Active = true;
            Move(3, 1);
            Press(LeftButton, Point(2.0f, 0.0f));
            drag.Active = false;
            Move(3, 1);
            ExpectPoint(drag.Target, 0.0f, 0.0f, "target before");
            drag.Active = true;
            Move(3, 1);
            ExpectPoint(drag.Target, 3.0f, 1.0f, "target after");
        }});
}

TEST_F(DragTest, FactoryValuesAndTheSavedForm)
{
    VantorEngine::Entity owner("", true);
    owner.AddComponent(std::make_unique<Transform>(owner));
    owner.AddComponent(std::make_unique<VantorEngine::Components::Collision>(owner));
    VantorEngine::Serializer element = Testing::ParseJson(R"({"Type": 2048})");
    EXPECT_FALSE(owner.AddComponent(VantorEngine::Entity::CreateComponent(element, owner))) << "needs Physics";
    owner.AddComponent(std::make_unique<Physics>(owner));
    element = Testing::ParseJson(R"({"Type": 2048, "DragWithMouse": {"Active": true}})");
    ASSERT_TRUE(owner.AddComponent(VantorEngine::Entity::CreateComponent(element, owner)));
    DragWithMouse& drag = *owner.GetComponent<DragWithMouse>();
    EXPECT_TRUE(drag.Active);
    EXPECT_FALSE(drag.Dragging);

    VantorEngine::Serializer saved;
    drag.Serialize(saved);
    EXPECT_EQ(Testing::JsonText(saved),
              Testing::JsonText(Testing::ParseJson(R"({"Type": 2048, "DragWithMouse": {"Active": true, "Type": 2048}})")));
}
