/*
 * Plays small glade levels and feeds them mouse and key input, then checks how a body with
 * DragWithMouse follows the pointer. A press, a move and a release act on the component at once,
 * so some tests do all their work within one step. The pull reaches the body's velocity only when
 * a frame runs, so those tests give input in one step and check in the next. Except for the stone
 * test, levels run at the fixture's 0.1 second frame. The last test needs no level: it builds the
 * component on a bare entity to check its prerequisites and its saved form.
 */
#include "engine/components/DragWithMouse.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/Collision.h"
#include "engine/core/Serializer.h"
#include "engine/components/Physics.h"
#include "engine/components/Transform.h"
#include "tests/components/GladeLevel.h"
#include "tests/support/JsonText.h"
#include "tests/support/LevelFixture.h"
#include "tests/support/WindowFixture.h"

using VantorEngine::Point;
using VantorEngine::Vector;
using VantorEngine::Components::DragWithMouse;
using VantorEngine::Components::Physics;
using VantorEngine::Components::Transform;
using Testing::SteppedLevel;
using Testing::Glade::Space;
namespace Glade = Testing::Glade;

namespace
{
// Frames of 0.1 seconds, so a pull's velocity is 5 times the remaining way.
class DragTest : public Testing::LevelFixture<Testing::WindowFixture>
{
protected:
    DragTest() { SetFrameTime(0.1); }

    // Gives a live reference into the Transform, so a test that needs the place before a frame
    // must copy it into a Point of its own first.
    static Point& Position(const std::string& name) { return ComponentOf<Transform>(name).Position; }
};

// Takes a Vec3 so that both points and velocities fit. Only x and y are compared, each within
// 0.0001, and z is ignored.
void ExpectPoint(const VantorEngine::Vec3& actual, float x, float y, const std::string& what)
{
    EXPECT_NEAR(actual.x, x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, y, 1e-4f) << what;
}
}

TEST_F(DragTest, ALeftPressOnTheBoxStartsADragAndAnyReleaseEndsIt)
{
    // The cases run one after another in a single step, so no frame moves the Crate between them.
    // Each ends with a release, which leaves the component ready for the next press. ScaleX of -1
    // mirrors the box, which must still take a press at its middle.
    struct Case
    {
        int Button;
        Point Where;
        bool Drags;
        float ScaleX = 1.0f;
    };
    // The Crate's box spans 1.5 to 2.5 across and -0.5 to 0.5 up, mirrored
    // or not.
    const std::vector<Case> cases = {
        {LeftButton, Point(2.5f, 0.5f), true},     {LeftButton, Point(1.5f, -0.5f), true},
        {LeftButton, Point(2.51f, 0.0f), false},  {RightButton, Point(2.0f, 0.0f), false},
        {LeftButton, Point(2.0f, 0.0f), true, -1.0f},
    };
    Play(Glade::Level(""), {[&cases](SteppedLevel&) {
             DragWithMouse& drag = ComponentOf<DragWithMouse>("Crate");
             for (const Case& c : cases)
             {
                 ComponentOf<Transform>("Crate").ScaleX = c.ScaleX;
                 Press(c.Button, c.Where);
                 EXPECT_EQ(drag.Dragging, c.Drags) << c.Where;
                 // The velocity is set by hand between press and release. A release that ends a
                 // drag zeroes it, while one with no drag before it must leave 1 and -3 alone.
                 ComponentOf<Physics>("Crate").Velocity = Vector(1.0f, -3.0f);
                 // The right button is let go far from the box although the drag began with the
                 // left, so neither the button nor the place may matter for ending it.
                 Release(RightButton, Point(0.0f, 0.0f));
                 EXPECT_FALSE(drag.Dragging);
                 // The release stops only a dragged body, active or not.
                 ExpectPoint(ComponentOf<Physics>("Crate").Velocity, c.Drags ? 0.0f : 1.0f, c.Drags ? 0.0f : -3.0f,
                             "velocity");
                 if (c.Drags)
                     ExpectPoint(drag.Target, 2.0f, 0.0f, "target parked on the body");
             }
         }});
}

TEST_F(DragTest, PullCoversHalfTheWayToATargetHeldWithinTheReach)
{
    // The third value of Controls is the reach around the origin: with 5, a pointer at x 10 gives
    // a target at x 5, and with 3, a pointer at y -6 gives y -3. Without controls the reach is 5
    // as well, so y 8 becomes 5. A negative reach leaves no room at all and the target falls back
    // to the origin.
    struct Case
    {
        std::string Controls;
        Point Mouse;
        Point Target;
    };
    const std::vector<Case> cases = {
        {Glade::Controls("0.5", "1", "5"), Point(4.0f, 0.0f), Point(4.0f, 0.0f)},
        {Glade::Controls("0.5", "1", "5"), Point(10.0f, 0.0f), Point(5.0f, 0.0f)},
        {Glade::Controls("0.5", "1", "5"), Point(0.0f, 5.0f), Point(0.0f, 5.0f)},
        {Glade::Controls("0.5", "1", "3"), Point(0.0f, -6.0f), Point(0.0f, -3.0f)},
        {"", Point(0.0f, 8.0f), Point(0.0f, 5.0f)},
        {Glade::Controls("0.5", "1", "-2"), Point(4.0f, 0.0f), Point(0.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Controls);
        Point start;
        Play(Glade::Level(c.Controls),
             {[&c, &start](SteppedLevel&) {
                  // Set by hand, because motion is ignored while the component is inactive.
                  // Letting go of Space as the next test does would bring in the slow motion speed
                  // and change the expected velocity.
                  ComponentOf<DragWithMouse>("Crate").Active = true;
                  Press(LeftButton, Point(2.0f, 0.0f));
                  Move(static_cast<int>(c.Mouse.x), static_cast<int>(c.Mouse.y));
                  // Copied just before the frame runs, since the expected velocity is measured
                  // from where the pull began: from x 2 to a target at x 4 it is 2 * 5 = 10.
                  start = Position("Crate");
              },
              [&c, &start](SteppedLevel&) {
                  // The time scale stays 1: five times the way per second is half in a frame.
                  ExpectPoint(ComponentOf<DragWithMouse>("Crate").Target, c.Target.x, c.Target.y, "target");
                  ExpectPoint(ComponentOf<Physics>("Crate").Velocity, (c.Target.x - start.x) * 5.0f,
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
        // At speed 0.5 the frame lasts 0.1 * 0.5 = 0.05 seconds, so covering 1 of the 2 units
        // takes a velocity of 1 / 0.05 = 20, twice that of normal time. At speed 0 the frame has
        // no length and there is nothing to divide by, so the Crate keeps the velocity 0 it had.
        Play(Glade::Level(Glade::Controls(c.SlowMotionSpeed, "1", "5")),
             {[](SteppedLevel&) {
                  ReleaseKey(Space);
                  Release(LeftButton, Point(2.0f, 0.0f));
                  Press(LeftButton, Point(2.0f, 0.0f));
                  Move(4, 0);
              },
              [&c](SteppedLevel&) {
                  EXPECT_EQ(ComponentOf<DragWithMouse>("Crate").Target.x, 4.0f);
                  EXPECT_FLOAT_EQ(ComponentOf<Physics>("Crate").Velocity.x, c.Velocity);
              },
              [](SteppedLevel&) {
                  // Looks one frame later, because an infinite velocity multiplied by a frame of
                  // no length would show up in the position as not a number.
                  const Point crate = Position("Crate");
                  EXPECT_TRUE(std::isfinite(crate.x) && std::isfinite(crate.y));
              }});
    }
}

TEST_F(DragTest, MotionMovesTheTargetOnlyWhileActiveAndDragging)
{
    Play(Glade::Level(""), {[](SteppedLevel&) {
             DragWithMouse& drag = ComponentOf<DragWithMouse>("Crate");
             // The first move finds the component neither active nor dragging, the second active
             // only, the third dragging only, and the target stays at its initial 0, 0 through all
             // of them. The press does not set it either. Only the fourth move, with both flags
             // true, takes the pointer's place.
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

// A stone grown against a cliff grows away from its face; dragged into the
// cliff and up along it, and let go, it never enters it and falls back onto
// the ground before it, not out of the world.
TEST_F(DragTest, AGrownStoneDraggedIntoACliffStaysOutOfIt)
{
    // The ground's top is at y 0 and the cliff's face at x 4, which is 9 less half of its width
    // 10. The stone spans 2.7 to 3.7. Grown to twice its width about its centre it would reach
    // 4.2, inside the cliff, so growing has to push it left. Both speeds are 1, so time runs
    // evenly throughout.
    const std::string level = R"({"State": {"Name": "Scree", "Entities": [
        {"Entity": {"ID": 1, "Name": "Player", "Components": [
            {"Type": 1, "Transform": {"Position": {"X": 0, "Y": 1}, "ScaleX": 1, "ScaleY": 1}},
            {"Type": 8192, "TransformModeControls": {"SlowMotionSpeed": 1, "NormalSpeed": 1,
                "InfluenceRadius": 20}}]}},
        {"Entity": {"ID": 2, "Name": "Ground", "Components": [
            {"Type": 1, "Transform": {"Position": {"X": 0, "Y": -1}, "ScaleX": 1, "ScaleY": 1}},
            {"Type": 8, "Collision": {"Width": 40, "Height": 2, "ResolveCollisions": true}}]}},
        {"Entity": {"ID": 3, "Name": "Cliff", "Components": [
            {"Type": 1, "Transform": {"Position": {"X": 9, "Y": 3}, "ScaleX": 1, "ScaleY": 1}},
            {"Type": 8, "Collision": {"Width": 10, "Height": 6, "ResolveCollisions": true}}]}},
        {"Entity": {"ID": 4, "Name": "Stone", "Components": [
            {"Type": 1, "Transform": {"Position": {"X": 3.2, "Y": 0.5}, "ScaleX": 1, "ScaleY": 1}},
            {"Type": 8, "Collision": {"Width": 1, "Height": 1, "ResolveCollisions": true}},
            {"Type": 4, "Physics": {"Mass": 1}},
            {"Type": 2048, "DragWithMouse": {}},
            {"Type": 4096, "ScaleWithKeyboard": {"ScaleSpeed": 1, "ScaleUpKey": 114, "ScaleDownKey": 102,
                "MaxXScale": 2, "MaxYScale": 2}}]}}],
        "LevelComponents": [{"Type": 4, "Physics": {"Gravity": {"X": 0, "Y": -25}}}, {"Type": 8, "Collision": {}},
            {"Type": 256, "Renderer": {"CurrentCamera": 0}}]}})";
    SetFrameTime(1.0 / 60);
    // Steps left null give no input and just let a frame pass. Growing by 1 at a speed of 1 takes
    // about 60 frames, so the key held for 70 reaches the full size.
    std::vector<Step> steps(250, nullptr);
    steps[0] = [](SteppedLevel&) {
        ReleaseKey(Space);
        Release(LeftButton, Point(3.2f, 0.5f));
        PressKey('r');
    };
    steps[70] = [](SteppedLevel&) {
        ReleaseKey('r');
        // The press falls inside the grown stone, which now spans about 2 to 4. The pointer then
        // moves to x 9, deep in the cliff, and stays there for 100 frames, so the pull presses on
        // the face all that time.
        Press(LeftButton, Point(3.2f, 0.8f));
        Move(9, 2);
    };
    steps[170] = [](SteppedLevel&) { Release(LeftButton, Point(9.0f, 2.0f)); };
    float rightmost = -1.0e9f;
    float lowest = 1.0e9f;
    float highest = -1.0e9f;
    float grownRight = 0.0f;
    VantorEngine::Components::Collision::Box last{};
    const std::string stone = "Stone";
    Play(level, steps, [&](SteppedLevel& played) {
        const auto& box = ComponentOf<VantorEngine::Components::Collision>(stone);
        last = {box.GetBottomLeft().x, box.GetTopRight().x, box.GetBottomLeft().y, box.GetTopRight().y};
        // Extremes are kept over all frames, because a stone that entered the cliff or the ground
        // for a moment and was pushed out again would look right at the end.
        rightmost = std::max(rightmost, last.Right);
        lowest = std::min(lowest, last.Bottom);
        highest = std::max(highest, last.Bottom);
        // Frames count from 1 and steps from 0, so this is the last frame before steps[70] lets go
        // of the key and starts the drag.
        if (played.GetFrame() == 70)
            grownRight = last.Right;
    });
    EXPECT_NEAR(grownRight, 4.0f, 0.001f) << "grown to the cliff's face";
    EXPECT_LE(rightmost, 4.0001f);
    // Gravity holds it a little below the pointer.
    EXPECT_GT(highest, 0.9f) << "dragged up along the face";
    EXPECT_GT(lowest, -0.001f);
    // From a height of about 1, a fall at 25 takes some 0.28 seconds, or 17 frames. The 80 frames
    // after the release leave ample time to land and settle.
    EXPECT_NEAR(last.Bottom, 0.0f, 0.01f) << "back on the ground";
    EXPECT_NEAR(last.Right, 4.0f, 0.01f);
}

TEST_F(DragTest, FactoryValuesAndTheSavedForm)
{
    VantorEngine::Entity owner("", true);
    owner.AddComponent(std::make_unique<Transform>(owner));
    owner.AddComponent(std::make_unique<VantorEngine::Components::Collision>(owner));
    VantorEngine::Serializer element = Testing::ParseJson(R"({"Type": 2048})");
    // The owner has a Transform and a Collision at this point, and the component is still refused
    // until Physics is added. The refused one was handed over, so a fresh one is created below.
    EXPECT_FALSE(owner.AddComponent(VantorEngine::Entity::CreateComponent(element, owner))) << "needs Physics";
    owner.AddComponent(std::make_unique<Physics>(owner));
    element = Testing::ParseJson(R"({"Type": 2048, "DragWithMouse": {"Active": true}})");
    ASSERT_TRUE(owner.AddComponent(VantorEngine::Entity::CreateComponent(element, owner)));
    DragWithMouse& drag = *owner.GetComponent<DragWithMouse>();
    EXPECT_TRUE(drag.Active);
    EXPECT_FALSE(drag.Dragging);

    VantorEngine::Serializer saved;
    drag.Serialize(saved);
    // The whole text is compared, so storing the state of a running drag, such as Dragging or
    // Target, would fail here.
    EXPECT_EQ(Testing::JsonText(saved),
              Testing::JsonText(Testing::ParseJson(R"({"Type": 2048, "DragWithMouse": {"Active": true, "Type": 2048}})")));
}
