#include "engine/components/MovingPlatform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Serializer.h"
#include "tests/levelcomponents/CollisionTesting.h"
#include "tests/support/JsonText.h"

using VantorEngine::Entity;
using VantorEngine::Vector;
using VantorEngine::Components::MovingPlatform;

namespace
{
// A 10 by 1 platform at the origin swinging 2 units a second, 5 either way,
// with pauses of 2 seconds, in frames of a quarter second.
class MovingPlatformTest : public Testing::CollisionFixture
{
protected:
    MovingPlatformTest() { UseFrames(0.25); }

    MovingPlatform& PlatformOf(Entity* entity) { return *entity->GetComponent<MovingPlatform>(); }

    // The entity step of the platforms, then the collision pass.
    void Frame()
    {
        for (Entity* entity : State.GetEntities())
            entity->Update();
        Pass.Update(State.GetEntities());
    }
};
}

TEST_F(MovingPlatformTest, SwingsAwayPausesAndComesBackCarryingItsRider)
{
    Entity* platform = AddPlatform("Ledge", 0.0f, 0.0f, 10.0f, 1.0f);
    Entity* rider = AddBody("Fox", 1.0f, 1.001f, 1.0f, 1.0f, Vector());

    std::vector<float> steps;
    for (int frame = 1; frame <= 38; ++frame)
    {
        const float before = PositionOf(platform).x;
        Frame();
        steps.push_back(PositionOf(platform).x - before);
        EXPECT_NEAR(PositionOf(rider).x - PositionOf(platform).x, 1.0f, 1e-4f) << "frame " << frame;
    }

    for (int frame = 1; frame <= 38; ++frame)
    {
        const float expected = frame <= 10 ? -0.5f : frame <= 18 ? 0.0f : 0.5f;
        EXPECT_NEAR(steps[frame - 1], expected, 1e-5f) << "frame " << frame;
    }
    EXPECT_NEAR(PositionOf(platform).x, 5.0f, 1e-4f);
    EXPECT_EQ(PlatformOf(platform).CurrentAction, MovingPlatform::Pause);
    EXPECT_EQ(PlatformOf(platform).NextAction, MovingPlatform::Away);
}

// A frame of seconds moves the platform a quarter second's way at most, while
// a pause counts the whole frame.
TEST_F(MovingPlatformTest, AStallMovesItAQuarterSecondAtMostAndEndsAPause)
{
    struct Case
    {
        const char* Name;
        int FramesBefore;
        float Step;
        int ActionAfter;
    };
    const Case cases[] = {
        {"moving", 2, -0.5f, MovingPlatform::Away},
        {"pausing", 11, 0.0f, MovingPlatform::Back},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        State.DeleteAllEntities();
        Entity* platform = AddPlatform("Ledge", 0.0f, 0.0f, 10.0f, 1.0f);
        for (int frame = 0; frame < c.FramesBefore; ++frame)
            Frame();
        const float before = PositionOf(platform).x;
        UseFrames(5.0);
        Frame();
        UseFrames(0.25);
        EXPECT_NEAR(PositionOf(platform).x - before, c.Step, 1e-5f);
        EXPECT_EQ(PlatformOf(platform).CurrentAction, c.ActionAfter);
    }
}

// Frames of 0.1 s step the platform 0.2 at a time, so its ends at -5 and 5
// fall between steps: a stall (a frame of 5 s) when it is less than a bounded
// step (0.5) short of an end takes it to that end and no further, with its
// rider, and however many such stalls come its swing stays between -5 and 5.
TEST_F(MovingPlatformTest, StallsNearItsEndsLeaveItsSwingWhereItWas)
{
    for (const std::uint8_t direction : {0, 1})
    {
        SCOPED_TRACE(direction == 0 ? "sideways" : "up and down");
        State.DeleteAllEntities();
        Entity* platform = AddPlatform("Ledge", 0.0f, 0.0f, 10.0f, 1.0f, direction);
        Entity* rider = AddBody("Fox", 1.0f, 1.001f, 1.0f, 1.0f, Vector());
        const auto along = [direction](Entity* entity) {
            const VantorEngine::Point& at = PositionOf(entity);
            return direction == 0 ? at.x : at.y;
        };
        const auto onIt = [&] { return PositionOf(rider) - PositionOf(platform); };
        const Vector seat = onIt();
        UseFrames(0.1);
        for (int stall = 1; stall <= 3; ++stall)
        {
            SCOPED_TRACE("stall " + std::to_string(stall));
            // On to where a step of a quarter second would pass the end the
            // platform is heading for.
            int frames = 0;
            while (PlatformOf(platform).CurrentAction == MovingPlatform::Pause && ++frames < 100)
                Frame();
            const float end = PlatformOf(platform).CurrentAction == MovingPlatform::Away ? -5.0f : 5.0f;
            while (std::abs(along(platform) - end) > 0.45f && ++frames < 200)
                Frame();
            UseFrames(5.0);
            Frame();
            UseFrames(0.1);
            EXPECT_NEAR(along(platform), end, 1e-4f);
            EXPECT_EQ(PlatformOf(platform).CurrentAction, MovingPlatform::Pause);
            EXPECT_NEAR(onIt().x, seat.x, 1e-4f);
            EXPECT_NEAR(onIt().y, seat.y, 1e-4f);
        }

        // A whole swing and more after the stalls: its turning points.
        float low = along(platform);
        float high = low;
        for (int frame = 0; frame < 160; ++frame)
        {
            Frame();
            low = std::min(low, along(platform));
            high = std::max(high, along(platform));
            EXPECT_NEAR(onIt().x, seat.x, 1e-4f) << "frame " << frame;
            EXPECT_NEAR(onIt().y, seat.y, 1e-4f) << "frame " << frame;
        }
        EXPECT_NEAR(low, -5.0f, 1e-4f);
        EXPECT_NEAR(high, 5.0f, 1e-4f);
    }
}

TEST_F(MovingPlatformTest, VerticalPlatformGoesDownFirstAndSetsItsRiderOnTop)
{
    Entity* platform = AddPlatform("Lift", 0.0f, 0.0f, 4.0f, 1.0f, 1);
    Entity* rider = AddBody("Fox", 0.0f, 1.501f, 1.0f, 2.0f, Vector());

    Frame();

    EXPECT_NEAR(PositionOf(platform).y, -0.5f, 1e-6f);
    EXPECT_EQ(PositionOf(platform).x, 0.0f);
    EXPECT_NEAR(PositionOf(rider).y, -0.5f + 0.5f + 1.0f + 0.001f, 1e-5f);
}

TEST_F(MovingPlatformTest, RidersAreTheBodiesWhoseBottomIsWithinTheField)
{
    struct Case
    {
        std::string Name;
        float RiderX;
        float RiderBottom;
        float RiseSpeed;
        bool Carried;
    };
    // The platform's top is at 0.5 and its field reaches 0.25 either way.
    const std::vector<Case> cases = {
        {"resting", 0.0f, 0.501f, 0.0f, true},
        {"upper bound", 0.0f, 0.75f, 0.0f, true},
        {"lower bound", 0.0f, 0.25f, 0.0f, true},
        {"too high", 0.0f, 0.76f, 0.0f, false},
        {"too low", 0.0f, 0.24f, 0.0f, false},
        {"edge to edge", 5.5f, 0.5f, 0.0f, true},
        {"beside", 5.6f, 0.5f, 0.0f, false},
        {"reached by a rising platform", 0.0f, 1.25f, 2.0f, true},
        {"beyond a rising platform", 0.0f, 1.26f, 2.0f, false},
    };
    for (const std::uint8_t direction : {0, 1})
    {
        for (const Case& c : cases)
        {
            if (direction == 0 && c.RiseSpeed != 0.0f)
                continue;
            State.DeleteAllEntities();
            Entity* platform = AddPlatform("Ledge", 0.0f, 0.0f, 10.0f, 1.0f, direction);
            BodyOf(platform).Velocity.y = c.RiseSpeed;
            Entity* rider = AddBody("Fox", c.RiderX, c.RiderBottom + 0.5f, 1.0f, 1.0f, Vector());

            EXPECT_EQ(Pass.IsOnPlatform(platform, rider), c.Carried) << c.Name << ", direction " << int(direction);
        }
    }
}

TEST_F(MovingPlatformTest, StoredProgressResumesMidCycle)
{
    Entity* platform = AddBox("Ledge", 0.0f, 0.0f, 10.0f, 1.0f);
    platform->AddComponent(std::make_unique<VantorEngine::Components::Physics>(*platform));
    VantorEngine::Serializer element = Testing::ParseJson(R"({"Type": 2147483648, "MovingPlatform": {
        "AwaySpeed": 2.0, "BackSpeed": 2.0, "MaxMove": 5.0, "PauseTimer": 2.0, "AffectedFieldHeight": 0.25,
        "CurrentAction": 0, "NextAction": 2, "CurrentPauseTimer": 1.5, "Moved": -5.0}})");
    ASSERT_TRUE(platform->AddComponent(Entity::CreateComponent(element, *platform)));

    Frame();
    Frame();
    EXPECT_EQ(PositionOf(platform).x, 0.0f);
    EXPECT_EQ(PlatformOf(platform).CurrentAction, MovingPlatform::Back);
    Frame();
    EXPECT_NEAR(PositionOf(platform).x, 0.5f, 1e-6f);
}

TEST_F(MovingPlatformTest, ElementWithoutActionsMovesAwayAndKeepsEveryFieldWhenStored)
{
    Entity* platform = AddBox("Ledge", 0.0f, 0.0f, 10.0f, 1.0f);
    platform->AddComponent(std::make_unique<VantorEngine::Components::Physics>(*platform));
    VantorEngine::Serializer element =
        Testing::ParseJson(R"({"Type": 2147483648, "MovingPlatform": {"Direction": 257, "MaxMove": 3.0}})");
    ASSERT_TRUE(platform->AddComponent(Entity::CreateComponent(element, *platform)));
    MovingPlatform& moving = PlatformOf(platform);
    EXPECT_EQ(moving.CurrentAction, MovingPlatform::Away);
    EXPECT_EQ(moving.NextAction, MovingPlatform::Away);
    EXPECT_EQ(moving.Direction, 1);
    EXPECT_EQ(moving.AwaySpeed, 0.0f);

    moving.AwaySpeed = 2.0f;
    moving.Moved = 1.25f;
    VantorEngine::Serializer stored;
    moving.Serialize(stored);
    EXPECT_EQ(Testing::JsonText(stored), Testing::JsonText(Testing::ParseJson(R"({"Type": 2147483648,
        "MovingPlatform": {"AffectedFieldHeight": 0.0, "AwaySpeed": 2.0, "BackSpeed": 0.0, "CurrentAction": 1,
        "CurrentPauseTimer": 0.0, "Direction": 1, "MaxMove": 3.0, "Moved": 1.25, "NextAction": 1,
        "PauseTimer": 0.0, "Type": 2147483648}})")));
}

TEST_F(MovingPlatformTest, VelocityOfEachAction)
{
    Entity* platform = AddPlatform("Ledge", 0.0f, 0.0f, 10.0f, 1.0f, 1);
    MovingPlatform& moving = PlatformOf(platform);

    EXPECT_EQ(moving.GetVelocity(false).y, -2.0f);
    EXPECT_EQ(moving.GetVelocity(true).y, -0.5f);
    moving.CurrentAction = MovingPlatform::Back;
    EXPECT_EQ(moving.GetVelocity(true).y, 0.5f);
    moving.CurrentAction = MovingPlatform::Pause;
    EXPECT_EQ(moving.GetVelocity(false).y, 0.0f);

    BodyOf(platform).Velocity = Vector(7.0f, 7.0f);
    moving.CurrentAction = 9;
    moving.Update();
    EXPECT_EQ(BodyOf(platform).Velocity.y, 7.0f);
}
