#include "engine/components/MovingPlatform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/CharacterController.h"
#include "engine/core/KeyboardEvent.h"
#include "engine/core/Level.h"
#include "engine/core/Serializer.h"
#include "engine/math/LegStep.h"
#include "tests/levelcomponents/CollisionTesting.h"
#include "tests/support/JsonText.h"
#include "tests/support/NotFinite.h"
#include "tests/support/Pace.h"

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

    // A level of the given entities, with gravity, read from its file.
    std::unique_ptr<VantorEngine::Level> LoadLevel(const std::string& entities)
    {
        Folder.WriteFile("Slabs.json", R"({"State": {"Name": "Slabs", "Entities": [)" + entities + R"(],
            "LevelComponents": [{"Type": 4, "Physics": {"Gravity": {"X": 0.0, "Y": -10.0}}},
                                {"Type": 8, "Collision": {}}]}})");
        auto level = std::make_unique<VantorEngine::Level>("Slabs.json");
        level->Initialize();
        return level;
    }
};

// An entity of a level file: a solid width by height box at (x, y), with a
// physics body when it moves, and more components after those.
std::string BoxElement(const std::string& name, float x, float y, float width, float height, bool body,
                       const std::string& more = "")
{
    static int id = 0;
    return R"({"Entity": {"ID": )" + std::to_string(++id) + R"(, "Name": ")" + name + R"(", "Components": [
        {"Type": 1, "Transform": {"Position": {"X": )" + std::to_string(x) + R"(, "Y": )" + std::to_string(y) +
           R"(}, "ScaleX": 1.0, "ScaleY": 1.0}},
        {"Type": 8, "Collision": {"Width": )" + std::to_string(width) + R"(, "Height": )" + std::to_string(height) +
           R"(, "ResolveCollisions": true}})" + (body ? R"(, {"Type": 4, "Physics": {"Mass": 1.0}})" : "") + more +
           "]}}";
}

// How a slab of a level file swings: 2 units a second along its direction,
// first the given way (1 away, 2 back, 0 a pause before it goes back).
struct Swing
{
    int Direction;
    int FirstAction;
    float Field = 0.25f;
    float MaxMove = 5.0f;
    float PauseTimer = 2.0f;
};

std::string SlabElement(const std::string& name, float x, float y, float width, float height, const Swing& swing)
{
    return BoxElement(name, x, y, width, height, true,
                      R"(, {"Type": 2147483648, "MovingPlatform": {"AwaySpeed": 2.0, "BackSpeed": 2.0, "MaxMove": )" +
                          std::to_string(swing.MaxMove) + R"(, "PauseTimer": )" + std::to_string(swing.PauseTimer) +
                          R"(, "AffectedFieldHeight": )" + std::to_string(swing.Field) + R"(, "Direction": )" +
                          std::to_string(swing.Direction) + R"(, "CurrentAction": )" +
                          std::to_string(swing.FirstAction) + R"(, "NextAction": 2}})");
}

VantorEngine::Components::Collision::Box EdgesOf(Entity* entity)
{
    const auto& box = *entity->GetComponent<VantorEngine::Components::Collision>();
    return {box.GetBottomLeft().x, box.GetTopRight().x, box.GetBottomLeft().y, box.GetTopRight().y};
}

// Deeper than a float's rounding either way: boxes that touch (as a file's
// decimals place them) do not cut into each other.
bool CutInto(Entity* a, Entity* b)
{
    constexpr float rounding = 1e-5f;
    const auto p = EdgesOf(a);
    const auto q = EdgesOf(b);
    return p.Left + rounding < q.Right && q.Left + rounding < p.Right && p.Bottom + rounding < q.Top &&
           q.Bottom + rounding < p.Top;
}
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

// A lift rising with a crate towards a ceiling stops where the crate meets
// it, pauses and goes back down with the crate; its lower end stays where it
// was, and every time it comes up it stops under the ceiling again.
TEST_F(MovingPlatformTest, ALiftStopsWhereItsRiderMeetsACeilingAndTakesItBackDown)
{
    const auto level = LoadLevel(SlabElement("Lift", 0.0f, 0.0f, 10.0f, 1.0f, {1, MovingPlatform::Back}) + "," +
                                 BoxElement("Crate", 0.0f, 1.001f, 1.0f, 1.0f, true) + "," +
                                 BoxElement("Ceiling", 0.0f, 5.6f, 4.0f, 1.2f, false));
    Entity* lift = level->GetEntityByName("Lift", true);
    Entity* crate = level->GetEntityByName("Crate", true);
    Entity* ceiling = level->GetEntityByName("Ceiling", true);

    std::vector<float> highs;
    float low = 0.0f;
    float previous = 0.0f;
    bool rising = true;
    for (int frame = 1; frame <= 80; ++frame)
    {
        level->Update();
        const float y = PositionOf(lift).y;
        ASSERT_FALSE(CutInto(crate, ceiling)) << "frame " << frame;
        if (rising && y < previous)
            highs.push_back(previous);
        rising = y > previous || (rising && y == previous);
        low = std::min(low, y);
        previous = y;
        // Seated on the lift whenever it stands or goes down, and carried up.
        EXPECT_NEAR(EdgesOf(crate).Bottom, EdgesOf(lift).Top, 0.01f) << "frame " << frame;
    }
    // Where the crate's top meets the ceiling's bottom, less a thousandth.
    ASSERT_EQ(highs.size(), 2u);
    EXPECT_NEAR(highs[0], 3.499f, 1e-3f);
    EXPECT_NEAR(highs[1], 3.499f, 1e-3f);
    EXPECT_NEAR(low, -5.0f, 1e-4f);
}

// A slab that meets a body on its way (a grown stone under a slab coming
// down, a crate beside one going sideways, or one right against it when it
// sets off) stops there, pauses and turns back; it never cuts into the body,
// and the far end of its swing stays where it was.
TEST_F(MovingPlatformTest, ASlabThatMeetsABodyTurnsBackThere)
{
    struct Case
    {
        const char* Name;
        int Direction;
        // The slab's box is 2 by 0.6 at the origin, and it first goes away.
        float BodyX;
        float BodyY;
        float BodyWidth;
        float BodyHeight;
        // Where the slab turns at the body, and its far end.
        float Turn;
        float FarEnd;
    };
    const Case cases[] = {
        {"a grown stone under it", 1, 0.0f, -3.0f, 2.0f, 4.0f, -1.0f + 0.3f + 0.001f, 5.0f},
        {"a crate beside it", 0, -3.1f, 0.0f, 1.0f, 1.0f, -2.6f + 1.0f + 0.001f, 5.0f},
        {"a stone right under it", 1, 0.0f, -1.3f, 2.0f, 2.0f, 0.0f, 5.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The body rests on the ground, a hair above it.
        const auto level =
            LoadLevel(SlabElement("Slab", 0.0f, 0.0f, 2.0f, 0.6f, {c.Direction, MovingPlatform::Away}) + "," +
                      BoxElement("Ground", 0.0f, c.BodyY - c.BodyHeight / 2 - 0.500625f, 40.0f, 1.0f, false) + "," +
                      BoxElement("Body", c.BodyX, c.BodyY, c.BodyWidth, c.BodyHeight, true));
        Entity* slab = level->GetEntityByName("Slab", true);
        Entity* body = level->GetEntityByName("Body", true);
        const auto along = [&c](Entity* entity) {
            return c.Direction == 0 ? PositionOf(entity).x : PositionOf(entity).y;
        };

        float low = 0.0f;
        float high = 0.0f;
        int turns = 0;
        bool away = true;
        float previous = 0.0f;
        for (int frame = 1; frame <= 120; ++frame)
        {
            level->Update();
            ASSERT_FALSE(CutInto(slab, body)) << "frame " << frame;
            const float at = along(slab);
            if (away && at > previous)
                ++turns;
            away = at < previous || (away && at == previous);
            low = std::min(low, at);
            high = std::max(high, at);
            previous = at;
        }
        EXPECT_NEAR(low, c.Turn, 1e-3f);
        EXPECT_NEAR(high, c.FarEnd, 1e-4f);
        // It goes on swinging between the two.
        EXPECT_GE(turns, 2);
    }
}

// A rider on a slab going sideways that meets a wall stays against it, and
// the slab slides on beneath it to its end and brings it back.
TEST_F(MovingPlatformTest, ARiderAWallStopsStaysWhileTheSlabSlidesOn)
{
    Entity* platform = AddPlatform("Ledge", 0.0f, 0.0f, 10.0f, 1.0f);
    Entity* rider = AddBody("Fox", 1.0f, 1.001f, 1.0f, 1.0f, Vector());
    Entity* wall = AddBox("Wall", -1.6f, 2.0f, 1.0f, 2.0f);

    float leftmost = PositionOf(rider).x;
    for (int frame = 1; frame <= 38; ++frame)
    {
        Frame();
        ASSERT_FALSE(CutInto(rider, wall)) << "frame " << frame;
        leftmost = std::min(leftmost, PositionOf(rider).x);
    }
    EXPECT_NEAR(leftmost, -1.1f + 0.5f + 0.001f, 1e-4f);
    // At the other end of its swing, the rider carried all the way back.
    EXPECT_NEAR(PositionOf(platform).x, 5.0f, 1e-4f);
    EXPECT_NEAR(PositionOf(rider).x, leftmost + 10.0f, 1e-4f);
}

// Two crates side by side on a slab, the one behind listed first: the one in
// front moves out of its way, and both keep their places on the slab.
TEST_F(MovingPlatformTest, RidersSideBySideAreCarriedTogether)
{
    Entity* platform = AddPlatform("Ledge", 0.0f, 0.0f, 10.0f, 1.0f);
    Entity* behind = AddBody("Behind", 2.0f, 1.001f, 1.0f, 1.0f, Vector());
    Entity* ahead = AddBody("Ahead", 1.0f, 1.001f, 1.0f, 1.0f, Vector());

    for (int frame = 1; frame <= 38; ++frame)
    {
        Frame();
        EXPECT_NEAR(PositionOf(behind).x - PositionOf(platform).x, 2.0f, 1e-4f) << "frame " << frame;
        EXPECT_NEAR(PositionOf(ahead).x - PositionOf(platform).x, 1.0f, 1e-4f) << "frame " << frame;
    }
}

// Numbers out of all measure in a slab's file (1e39 reads as infinity) or
// its fields keep it and its rider at finite places, within the longest leg
// of where it started, however many frames go by.
TEST_F(MovingPlatformTest, NumbersOutOfMeasureKeepTheSlabAndItsRiderFinite)
{
    using Testing::NaN;
    struct Case
    {
        const char* Name;
        const char* Element;
        void (*Change)(MovingPlatform&);
    };
    const auto none = [](MovingPlatform&) {};
    const Case cases[] = {
        {"endless swing, endless way covered", R"("MaxMove": 1e39, "Moved": 1e39)", none},
        {"endless swing at endless speed", R"("MaxMove": 1e39, "AwaySpeed": 1e39, "BackSpeed": 1e39)", none},
        {"endless way back", R"("MaxMove": 5.0, "Moved": -1e39, "AwaySpeed": 2.0)", none},
        {"speed below nothing", R"("MaxMove": 5.0, "AwaySpeed": -1e39, "BackSpeed": -2.0)", none},
        {"swing below nothing", R"("MaxMove": -1e39, "AwaySpeed": 2.0, "BackSpeed": 2.0)", none},
        {"pauses out of measure",
         R"("MaxMove": 5.0, "AwaySpeed": 2.0, "BackSpeed": 2.0, "PauseTimer": -1e39, "CurrentPauseTimer": 1e39,
            "CurrentAction": 0, "NextAction": 2)",
         none},
        {"no numbers", R"("AwaySpeed": 2.0, "BackSpeed": 2.0)",
         [](MovingPlatform& slab) { slab.MaxMove = slab.Moved = slab.PauseTimer = slab.CurrentPauseTimer = NaN; }},
        {"no speeds", R"("MaxMove": 5.0)", [](MovingPlatform& slab) { slab.AwaySpeed = slab.BackSpeed = NaN; }},
        {"endless speed, no swing", R"("AwaySpeed": 1e39, "BackSpeed": 1e39)",
         [](MovingPlatform& slab) { slab.MaxMove = NaN; }},
    };
    for (const std::uint8_t direction : {0, 1})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.Name) + (direction == 0 ? ", sideways" : ", up and down"));
            State.DeleteAllEntities();
            Entity* platform = AddBox("Slab", 0.0f, 0.0f, 10.0f, 1.0f);
            platform->AddComponent(std::make_unique<VantorEngine::Components::Physics>(*platform));
            VantorEngine::Serializer element = Testing::ParseJson(
                R"({"Type": 2147483648, "MovingPlatform": {"AffectedFieldHeight": 0.25, "PauseTimer": 1.0,
                    "Direction": )" +
                std::to_string(direction) + ", " + c.Element + "}}");
            ASSERT_TRUE(platform->AddComponent(Entity::CreateComponent(element, *platform)));
            c.Change(PlatformOf(platform));
            Entity* rider = AddBody("Fox", 1.0f, 1.001f, 1.0f, 1.0f, Vector());

            for (int frame = 1; frame <= 200; ++frame)
            {
                Frame();
                for (Entity* entity : {platform, rider})
                {
                    const VantorEngine::Point& at = PositionOf(entity);
                    ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << entity->GetName() << ", frame " << frame;
                    const float reach = VantorEngine::LegStep::LongestLeg + 2.0f;
                    ASSERT_TRUE(std::abs(at.x) <= reach && std::abs(at.y) <= reach)
                        << entity->GetName() << " at " << at.x << ", " << at.y << ", frame " << frame;
                }
            }
        }
    }
}

namespace
{
// How deep two boxes cut into each other, 0 when they do not.
float Depth(Entity* a, Entity* b)
{
    return std::max(EdgesOf(a).Depth(EdgesOf(b)), 0.0f);
}

// A body of a stack and what may hold it up: it rests on the highest of those
// it shares some width with.
struct Rest
{
    const char* Body;
    std::vector<const char*> Under;
};

// A body that keeps its place along another, as a crate on a slab.
struct Ride
{
    const char* Body;
    const char* Along;
};

// A stack on one or more platforms in a level under gravity, played for
// Seconds of game time.
struct StackCase
{
    const char* Name;
    std::string Entities;
    std::vector<Rest> Rests;
    std::vector<Ride> Rides;
    float Seconds;
    // Where the entity named "Lift" turns at the top; NaN when nothing says.
    float High = Testing::NaN;
};

std::ostream& operator<<(std::ostream& out, const StackCase& stack)
{
    return out << stack.Name;
}

// Every stack rides through every pace.
class EachStack : public MovingPlatformTest, public ::testing::WithParamInterface<StackCase>
{
protected:
    // Plays the stack at pace and tells the first fault found after any
    // frame: a body more than 0.0005 into another box, a body off what holds
    // it, or a rider moved along what it rides; empty when there is none.
    // high is where the lift went highest.
    std::string Play(const StackCase& stack, const Testing::Pace& pace, float& high)
    {
        const auto level = LoadLevel(stack.Entities);
        UseFrames(pace.FrameTime);
        Engine->GetFrameRateController().SetTimeScale(pace.TimeScale);
        std::vector<Entity*> boxes;
        for (Entity* entity : level->GetEntities())
            if (entity->GetComponent<VantorEngine::Components::Collision>())
                boxes.push_back(entity);
        const auto find = [&level](const char* name) { return level->GetEntityByName(name, true); };
        std::vector<float> offsets;
        for (const Ride& ride : stack.Rides)
            offsets.push_back(PositionOf(find(ride.Body)).x - PositionOf(find(ride.Along)).x);
        Entity* lift = level->GetEntityByName("Lift", false);
        high = lift ? PositionOf(lift).y : 0.0f;

        const int frames = static_cast<int>(std::ceil(stack.Seconds / (pace.FrameTime * pace.TimeScale)));
        for (int frame = 1; frame <= frames; ++frame)
        {
            level->Update();
            const std::string when = " at frame " + std::to_string(frame);
            for (Entity* a : boxes)
            {
                if (!a->GetComponent<VantorEngine::Components::Physics>() || a->GetComponent<MovingPlatform>())
                    continue;
                for (Entity* b : boxes)
                    if (a != b && Depth(a, b) > 0.0005f)
                        return a->GetName() + " " + std::to_string(Depth(a, b)) + " inside " + b->GetName() + when;
            }
            for (const Rest& rest : stack.Rests)
            {
                const auto body = EdgesOf(find(rest.Body));
                float top = -std::numeric_limits<float>::infinity();
                for (const char* under : rest.Under)
                {
                    const auto edges = EdgesOf(find(under));
                    if (edges.Left < body.Right && body.Left < edges.Right)
                        top = std::max(top, edges.Top);
                }
                if (!(std::abs(body.Bottom - top) <= 0.01f))
                    return std::string(rest.Body) + " off what held it, " + std::to_string(body.Bottom - top) +
                           " above" + when;
            }
            for (std::size_t index = 0; index < stack.Rides.size(); ++index)
            {
                const Ride& ride = stack.Rides[index];
                const float offset = PositionOf(find(ride.Body)).x - PositionOf(find(ride.Along)).x;
                if (std::abs(offset - offsets[index]) > 1e-3f)
                    return std::string(ride.Body) + " moved " + std::to_string(offset - offsets[index]) + " along " +
                           ride.Along + when;
            }
            if (lift)
                high = std::max(high, PositionOf(lift).y);
        }
        return "";
    }
};

TEST_P(EachStack, RidesWholeAtEveryPace)
{
    const StackCase& stack = GetParam();
    for (const Testing::Pace& pace : Testing::Paces)
    {
        SCOPED_TRACE(pace.Name);
        float high = 0.0f;
        EXPECT_EQ(Play(stack, pace, high), "");
        if (!std::isnan(stack.High))
        {
            EXPECT_NEAR(high, stack.High, 0.01f);
        }
    }
}

// A lift 3 wide whose top starts at 0.5 and rises first, 5 either way.
std::string Lift()
{
    return SlabElement("Lift", 0.0f, 0.0f, 3.0f, 1.0f, {1, MovingPlatform::Back});
}

// A ceiling whose bottom lies at y; none when there is no ceiling.
std::string Ceiling(float y)
{
    return std::isnan(y) ? std::string() : "," + BoxElement("Ceiling", 0.0f, y + 0.5f, 6.0f, 1.0f, false);
}

// Crates 1 wide and 0.8 tall stacked on the lift, each a little aside from
// the one under it, under a ceiling at ceiling that stops the lift 1 short of
// its top.
StackCase Column(const char* name, int crates, bool ceiling)
{
    const float height = 0.8f;
    const float bottom = 0.501f;
    StackCase stack{name, Lift(), {}, {}, 20.0f};
    static const char* const names[] = {"Crate1", "Crate2", "Crate3", "Crate4", "Crate5"};
    for (int index = 0; index < crates; ++index)
    {
        const float x = index % 2 == 0 ? 0.0f : 0.2f;
        stack.Entities += "," + BoxElement(names[index], x, bottom + index * (height + 0.001f) + height / 2, 1.0f,
                                           height, true);
        stack.Rests.push_back({names[index], {index == 0 ? "Lift" : names[index - 1]}});
    }
    const float top = 5.5f + crates * height - 1.0f;
    if (ceiling)
    {
        stack.Entities += Ceiling(top);
        stack.High = top - crates * height - 0.5f - (crates + 1) * 0.001f;
    }
    return stack;
}

// A plank 5 wide on the lift, a crate on each of its ends beyond the lift
// and a crate on the middle one.
StackCase WiderThanTheLift(const char* name, bool ceiling)
{
    StackCase stack{name,
                    Lift() + "," + BoxElement("Plank", 0.0f, 0.751f, 5.0f, 0.5f, true) + "," +
                        BoxElement("Left", -2.0f, 1.502f, 1.0f, 1.0f, true) + "," +
                        BoxElement("Middle", 0.0f, 1.502f, 1.0f, 1.0f, true) + "," +
                        BoxElement("Right", 2.0f, 1.502f, 1.0f, 1.0f, true) + "," +
                        BoxElement("OnTop", 0.1f, 2.503f, 0.6f, 1.0f, true),
                    {{"Plank", {"Lift"}}, {"Left", {"Plank"}}, {"Middle", {"Plank"}}, {"Right", {"Plank"}},
                     {"OnTop", {"Middle"}}},
                    {},
                    20.0f};
    if (ceiling)
    {
        stack.Entities += Ceiling(7.0f);
        stack.High = 7.0f - 2.5f - 0.5f - 4 * 0.001f;
    }
    return stack;
}

// Two platforms side by side, each 2 wide and 1 tall with its top at 0.5,
// half a unit apart.
std::string Pair(const Swing& left, const Swing& right, bool rightFirst = false)
{
    const std::string a = SlabElement("LeftSlab", -1.25f, 0.0f, 2.0f, 1.0f, left);
    const std::string b = SlabElement("RightSlab", 1.25f, 0.0f, 2.0f, 1.0f, right);
    return rightFirst ? b + "," + a : a + "," + b;
}

constexpr int Pause = MovingPlatform::Pause;
constexpr int Away = MovingPlatform::Away;
constexpr int Back = MovingPlatform::Back;

// A crate on a slab going left, 0.2 above a wider slab that swings as low
// says, listed before or after it: the crate lies within the lower slab's
// field, yet goes with the slab it stands on.
StackCase OnASlabAboveAnother(const char* name, const Swing& low, bool lowFirst)
{
    const std::string lower = SlabElement("Low", 0.0f, 0.0f, 4.0f, 1.0f, low);
    const std::string higher = SlabElement("High", 0.0f, 0.2f, 2.0f, 1.0f, {0, Away});
    return {name,
            (lowFirst ? lower + "," + higher : higher + "," + lower) + "," +
                BoxElement("Crate", 0.0f, 1.201f, 1.0f, 1.0f, true),
            {{"Crate", {"High"}}},
            {{"Crate", "High"}},
            10.0f};
}

// A crate on a ledge reaching 0.3 above one that a lift raises a unit: it
// stays on the ledge until the raised crate meets it, and rides down on it
// to the ledge again. Held down by a ceiling, it stops the lift where the
// raised crate meets it, 0.3 up.
StackCase OnALedgeOverALift(const char* name, bool ceiling)
{
    StackCase stack{name,
                    SlabElement("Lift", 0.0f, 0.0f, 2.0f, 1.0f, {1, Back, 0.6f, 1.0f, 1.0f}) + "," +
                        BoxElement("Raised", 0.0f, 1.001f, 1.4f, 1.0f, true) + "," +
                        BoxElement("Ledge", 3.1f, 1.3f, 3.8f, 1.0f, false) + "," +
                        BoxElement("Held", 1.0f, 2.301f, 1.0f, 1.0f, true),
                    {{"Raised", {"Lift"}}, {"Held", {"Ledge", "Raised"}}},
                    {},
                    10.0f};
    if (ceiling)
    {
        stack.Entities += "," + BoxElement("Ceiling", 1.0f, 3.3015f, 4.0f, 1.0f, false);
        stack.High = 0.3f - 0.002f;
    }
    return stack;
}
// A crate 3 wide across both of a pair, a box on it.
const std::string CrateAndBox =
    "," + BoxElement("Crate", 0.0f, 1.001f, 3.0f, 1.0f, true) + "," + BoxElement("Box", 0.1f, 2.002f, 1.0f, 1.0f, true);
const std::vector<Rest> CrateAndBoxRest = {{"Crate", {"LeftSlab", "RightSlab"}}, {"Box", {"Crate"}}};
// A lift whose pause outlasts every run.
const Swing Held{1, Pause, 0.25f, 2.0f, 1000.0f};

const StackCase Stacks[] = {
    // A stone on the ground's edge, overhanging a lift's shaft, with the fox
    // on it: the lift comes up under the stone to just below the ground's
    // top, within its field of the stone's bottom.
    {"StoneOnTheGroundsEdgeOverALift",
     SlabElement("Lift", 0.0f, -2.55f, 2.0f, 1.0f, {1, Back, 0.6f, 2.0f, 1.0f}) + "," +
         BoxElement("Ground", 5.0f, -0.5f, 8.0f, 1.0f, false) + "," + BoxElement("Stone", 1.3f, 0.601f, 1.2f, 1.2f, true) +
         "," + BoxElement("Fox", 1.1f, 1.603f, 0.6f, 0.8f, true),
     {{"Stone", {"Ground", "Lift"}}, {"Fox", {"Stone"}}},
     {},
     10.0f},
    // Crates stacked within the lift's field of its top: the upper one stands
    // on the lower, not on the lift (within field and a frame's rise only at
    // 4 frames a second for crates a unit tall).
    {"HalfUnitCratesWithinTheField",
     SlabElement("Lift", 0.0f, 0.0f, 3.0f, 1.0f, {1, Back, 0.6f, 2.0f, 1.0f}) + "," +
         BoxElement("Lower", 0.0f, 0.751f, 1.0f, 0.5f, true) + "," + BoxElement("Upper", 0.1f, 1.252f, 1.0f, 0.5f, true),
     {{"Lower", {"Lift"}}, {"Upper", {"Lower"}}},
     {},
     10.0f},
    {"UnitCratesWithinTheFieldAndARise",
     SlabElement("Lift", 0.0f, 0.0f, 3.0f, 1.0f, {1, Back, 0.6f, 2.0f, 1.0f}) + "," +
         BoxElement("Lower", 0.0f, 1.001f, 1.0f, 1.0f, true) + "," + BoxElement("Upper", 0.1f, 2.002f, 1.0f, 1.0f, true),
     {{"Lower", {"Lift"}}, {"Upper", {"Lower"}}},
     {},
     10.0f},
    // Boards a tenth of a unit thick stacked within the field, a crate on
    // them: at 4 frames a second each board rises past the one on it before
    // that one follows.
    {"ThinBoardsWithinTheField",
     SlabElement("Lift", 0.0f, 0.0f, 3.0f, 1.0f, {1, Back, 0.6f, 2.0f, 1.0f}) + "," +
         BoxElement("Board1", 0.0f, 0.551f, 2.0f, 0.1f, true) + "," +
         BoxElement("Board2", 0.1f, 0.652f, 2.0f, 0.1f, true) + "," +
         BoxElement("Board3", 0.0f, 0.753f, 2.0f, 0.1f, true) + "," + BoxElement("Crate", 0.0f, 1.304f, 1.0f, 1.0f, true),
     {{"Board1", {"Lift"}}, {"Board2", {"Board1"}}, {"Board3", {"Board2"}}, {"Crate", {"Board3"}}},
     {},
     10.0f},
    // A crate 3 wide lying on a lift and the ground beside it, a crate on it:
    // the ground holds it while the lift goes down, the lift takes it up.
    {"ACrateAcrossALiftAndTheGround",
     SlabElement("Lift", 0.0f, 0.0f, 2.0f, 1.0f, {1, Away, 0.25f, 2.0f, 1.0f}) + "," +
         BoxElement("Ground", 5.0f, 0.0f, 8.0f, 1.0f, false) + "," + BoxElement("Wide", 0.5f, 1.001f, 3.0f, 1.0f, true) +
         "," + BoxElement("Upper", 0.5f, 2.002f, 1.0f, 1.0f, true),
     {{"Wide", {"Lift", "Ground"}}, {"Upper", {"Wide"}}},
     {},
     10.0f},
    // A crate across two lifts, a box on it, whichever lift moves first.
    {"ACrateAcrossALiftGoingUpAndOneGoingDown",
     Pair({1, Back, 0.25f, 2.0f, 1.0f}, {1, Away, 0.25f, 2.0f, 1.0f}) + CrateAndBox, CrateAndBoxRest, {}, 10.0f},
    {"ACrateAcrossALiftGoingDownAndOneGoingUp",
     Pair({1, Back, 0.25f, 2.0f, 1.0f}, {1, Away, 0.25f, 2.0f, 1.0f}, true) + CrateAndBox, CrateAndBoxRest, {}, 10.0f},
    {"ACrateAcrossAPausedLiftAndOneGoingDown", Pair(Held, {1, Away, 0.25f, 2.0f, 1.0f}) + CrateAndBox,
     CrateAndBoxRest, {}, 10.0f},
    {"ACrateAcrossAPausedLiftAndOneGoingUp", Pair(Held, {1, Back, 0.25f, 2.0f, 1.0f}, true) + CrateAndBox,
     CrateAndBoxRest, {}, 10.0f},
    // Two crates on a slab going left, a wall over the slab's top in the
    // front one's way: the one behind stops at the one the wall stopped.
    {"CratesCarriedIntoAWall",
     SlabElement("Slab", 0.0f, 0.0f, 10.0f, 1.0f, {0, Away}) + "," + BoxElement("Front", -1.0f, 1.001f, 1.0f, 1.0f, true) +
         "," + BoxElement("Rear", 0.5f, 1.001f, 1.0f, 1.0f, true) + "," + BoxElement("Wall", -3.0f, 2.2f, 1.0f, 3.0f, false),
     {{"Front", {"Slab"}}, {"Rear", {"Slab"}}},
     {},
     10.0f},
    {"CratesCarriedIntoAWallWithAWideField",
     SlabElement("Slab", 0.0f, 0.0f, 10.0f, 1.0f, {0, Away, 0.6f}) + "," +
         BoxElement("Front", -1.0f, 1.001f, 1.0f, 1.0f, true) + "," + BoxElement("Rear", 0.5f, 1.001f, 1.0f, 1.0f, true) +
         "," + BoxElement("Wall", -3.0f, 2.2f, 1.0f, 3.0f, false),
     {{"Front", {"Slab"}}, {"Rear", {"Slab"}}},
     {},
     10.0f},
    // Two crates with a third across them, carried into the wall: the one
    // across stays on both.
    {"APyramidCarriedIntoAWall",
     SlabElement("Slab", 0.0f, 0.0f, 10.0f, 1.0f, {0, Away, 0.6f}) + "," +
         BoxElement("Front", -1.0f, 1.001f, 1.0f, 1.0f, true) + "," + BoxElement("Rear", 0.01f, 1.001f, 1.0f, 1.0f, true) +
         "," + BoxElement("Across", -0.5f, 2.002f, 1.5f, 1.0f, true) + "," +
         BoxElement("Wall", -3.0f, 2.2f, 1.0f, 3.0f, false),
     {{"Front", {"Slab"}}, {"Rear", {"Slab"}}, {"Across", {"Front", "Rear"}}},
     {},
     10.0f},
    // Two slabs side by side going the same way carry what lies across them
    // as far as they go, not twice as far.
    {"ACrateAcrossTwoSlabs",
     Pair({0, Away}, {0, Away}) + "," + BoxElement("Crate", 0.0f, 1.001f, 3.0f, 1.0f, true),
     {{"Crate", {"LeftSlab", "RightSlab"}}},
     {{"Crate", "LeftSlab"}},
     10.0f},
    {"ACrateOnACrateOnEachOfTwoSlabs",
     Pair({0, Away}, {0, Away}) + "," + BoxElement("Left", -1.25f, 1.001f, 1.0f, 1.0f, true) + "," +
         BoxElement("Right", 1.25f, 1.001f, 1.0f, 1.0f, true) + "," + BoxElement("Top", 0.0f, 2.002f, 3.5f, 1.0f, true),
     {{"Left", {"LeftSlab"}}, {"Right", {"RightSlab"}}, {"Top", {"Left", "Right"}}},
     {{"Left", "LeftSlab"}, {"Right", "RightSlab"}, {"Top", "Left"}},
     10.0f},
    // Stacks that ride a lift up and down as a whole, and stop it under a
    // ceiling where they fit.
    {"AStoneWithTheFoxOnItInOpenSky",
     Lift() + "," + BoxElement("Stone", 0.0f, 1.001f, 1.0f, 1.0f, true) + "," +
         BoxElement("Fox", 0.1f, 1.902f, 0.6f, 0.8f, true),
     {{"Stone", {"Lift"}}, {"Fox", {"Stone"}}},
     {},
     20.0f,
     5.0f},
    {"AStoneWithTheFoxOnItUnderACeiling",
     Lift() + "," + BoxElement("Stone", 0.0f, 1.001f, 1.0f, 1.0f, true) + "," +
         BoxElement("Fox", 0.1f, 1.902f, 0.6f, 0.8f, true) + Ceiling(5.0f),
     {{"Stone", {"Lift"}}, {"Fox", {"Stone"}}},
     {},
     20.0f,
     5.0f - 0.8f - 1.0f - 0.5f - 0.003f},
    Column("TwoCratesInOpenSky", 2, false),
    Column("TwoCratesUnderACeiling", 2, true),
    Column("ThreeCratesInOpenSky", 3, false),
    Column("ThreeCratesUnderACeiling", 3, true),
    Column("FourCratesInOpenSky", 4, false),
    Column("FourCratesUnderACeiling", 4, true),
    Column("FiveCratesInOpenSky", 5, false),
    Column("FiveCratesUnderACeiling", 5, true),
    WiderThanTheLift("AStackWiderThanItsLiftInOpenSky", false),
    WiderThanTheLift("AStackWiderThanItsLiftUnderACeiling", true),
    // A tall crate on a slab right behind a stack of two, beside the upper
    // one: the stack goes first out of its way, the tall crate with the slab.
    {"ATallCrateBesideAStackOfTwo",
     SlabElement("Slab", 0.0f, 0.0f, 10.0f, 1.0f, {0, Away}) + "," + BoxElement("Lower", -1.0f, 1.001f, 1.0f, 1.0f, true) +
         "," + BoxElement("Upper", -1.0f, 2.002f, 1.0f, 1.0f, true) + "," +
         BoxElement("Tall", 0.001f, 1.501f, 1.0f, 2.0f, true),
     {{"Lower", {"Slab"}}, {"Upper", {"Lower"}}, {"Tall", {"Slab"}}},
     {{"Lower", "Slab"}, {"Upper", "Slab"}, {"Tall", "Slab"}},
     10.0f},
    OnASlabAboveAnother("ACrateOnASlabAboveAPausedOneListedFirst", {0, Pause, 0.25f, 5.0f, 1000.0f}, true),
    OnASlabAboveAnother("ACrateOnASlabAboveAPausedOneListedLast", {0, Pause, 0.25f, 5.0f, 1000.0f}, false),
    OnASlabAboveAnother("ACrateOnASlabAboveOneGoingTheOtherWayListedFirst", {0, Back}, true),
    OnASlabAboveAnother("ACrateOnASlabAboveOneGoingTheOtherWayListedLast", {0, Back}, false),
    OnALedgeOverALift("ACrateOnALedgeOverOneALiftRaises", false),
    OnALedgeOverALift("ACrateOnALedgeUnderACeilingOverOneALiftRaises", true),
};

INSTANTIATE_TEST_SUITE_P(Stacks, EachStack, ::testing::ValuesIn(Stacks),
                         [](const ::testing::TestParamInfo<StackCase>& info) { return std::string(info.param.Name); });
}

namespace
{
// The fox of the tests, 0.6 by 0.8, standing at x on bottom: it jumps at 11
// units a second on the "w" key.
std::string FoxElement(float x, float bottom)
{
    return BoxElement("Fox", x, bottom + 0.4f, 0.6f, 0.8f, true,
                      R"(, {"Type": 2, "CharacterController": {"JumpKey": 119, "JumpSpeed": 11.0, "Acceleration": 45.0,
                            "Drag": 5.0, "LeftKey": 97, "RightKey": 100}})");
}

// What the fox stands on, and where it stands.
struct Footing
{
    const char* Name;
    std::string Entities;
    float FoxBottom;
};

const std::string Ground = BoxElement("Ground", 0.0f, 0.0f, 20.0f, 1.0f, false);
const std::string Stone = BoxElement("Stone", 0.0f, 1.001f, 1.0f, 1.0f, true);
// Lifts that rise, sink or stand the whole run, and one that swings 2 either
// way with pauses of a second, as Rise's does; a slab that swings likewise.
const std::string Rising = SlabElement("Lift", 0.0f, 0.0f, 3.0f, 1.0f, {1, Back, 0.6f, 20.0f, 1.0f});
const std::string Sinking = SlabElement("Lift", 0.0f, 0.0f, 3.0f, 1.0f, {1, Away, 0.6f, 20.0f, 1.0f});
const std::string Standing = SlabElement("Lift", 0.0f, 0.0f, 3.0f, 1.0f, {1, Pause, 0.6f, 2.0f, 1000.0f});
const std::string Swinging = SlabElement("Lift", 0.0f, 0.0f, 3.0f, 1.0f, {1, Back, 0.6f, 2.0f, 1.0f});
const std::string Sliding = SlabElement("Slab", 0.0f, 0.0f, 10.0f, 1.0f, {0, Away, 0.6f, 2.0f, 1.0f});

const Footing FromTheGround{"the ground", Ground, 0.501f};
const Footing Jumps[] = {
    FromTheGround,
    {"a rising lift", Rising, 0.501f},
    {"a sinking lift", Sinking, 0.501f},
    {"a paused lift", Standing, 0.501f},
    {"a stone on a rising lift", Rising + "," + Stone, 1.502f},
    {"a stone on a sinking lift", Sinking + "," + Stone, 1.502f},
    {"a crate on a paused lift", Standing + "," + Stone, 1.502f},
};
const Footing Standings[] = {
    FromTheGround,
    {"a stone on the ground", Ground + "," + Stone, 1.502f},
    {"a lift", Swinging, 0.501f},
    {"a stone on a lift", Swinging + "," + Stone, 1.502f},
    {"a crate on a slab", Sliding + "," + Stone, 1.502f},
};
const Footing& StoneOnALift = Standings[3];

class FoxFooting : public MovingPlatformTest
{
protected:
    // The footing's level with the fox on it, played at pace for half a
    // second so that it stands.
    std::unique_ptr<VantorEngine::Level> Stand(const Footing& footing, const Testing::Pace& pace)
    {
        auto level = LoadLevel(footing.Entities + "," + FoxElement(0.1f, footing.FoxBottom));
        UseFrames(pace.FrameTime);
        Engine->GetFrameRateController().SetTimeScale(pace.TimeScale);
        Fox = level->GetEntityByName("Fox", true);
        Play(*level, pace, 0.5f);
        return level;
    }

    static int Frames(const Testing::Pace& pace, float seconds)
    {
        return static_cast<int>(std::ceil(seconds / (pace.FrameTime * pace.TimeScale)));
    }

    static void Play(VantorEngine::Level& level, const Testing::Pace& pace, float seconds)
    {
        for (int frame = 0; frame < Frames(pace, seconds); ++frame)
            level.Update();
    }

    // A press of the jump key: the controller hears it before the frame.
    void PressJump()
    {
        for (const char* name : {"KeyDown", "KeyUp"})
        {
            const VantorEngine::KeyboardEvent event(name, 'w', std::string(name) == "KeyDown" ? 1 : 0);
            Engine->GetEventDispatcher().Dispatch(&event, nullptr);
        }
    }

    // How high the fox's bottom goes above where it stood when the jump
    // was pressed, up to the top of the jump (a rising lift would carry it
    // further once it is back on it); 0 when it does not rise.
    float JumpHeight(const Footing& footing, const Testing::Pace& pace)
    {
        const auto level = Stand(footing, pace);
        const float from = EdgesOf(Fox).Bottom;
        PressJump();
        float highest = from;
        int frames = Frames(pace, 3.0f);
        do
        {
            level->Update();
            highest = std::max(highest, EdgesOf(Fox).Bottom);
        } while (Rise() > 0.0f && --frames > 0);
        return highest - from;
    }

    bool Grounded() const { return Fox->GetComponent<VantorEngine::Components::CharacterController>()->Grounded; }
    float Rise() const { return Fox->GetComponent<VantorEngine::Components::Physics>()->Velocity.y; }

    Entity* Fox = nullptr;
};
}

// A lift's field holds down nothing that leaves it: from a lift rising,
// sinking or standing, and from what it carries, the fox jumps as high as
// from the ground, give or take the lift's way in one frame.
TEST_F(FoxFooting, JumpsFromALiftAndWhatItCarriesAsFromTheGround)
{
    for (const Testing::Pace& pace : Testing::Paces)
    {
        const float ground = JumpHeight(FromTheGround, pace);
        const float oneFrame = 2.0f * static_cast<float>(pace.FrameTime * pace.TimeScale);
        for (const Footing& footing : Jumps)
        {
            SCOPED_TRACE(std::string(footing.Name) + ", " + pace.Name);
            EXPECT_NEAR(JumpHeight(footing, pace), ground, oneFrame + 0.01f);
        }
    }
}

// Standing on the ground, a stone, a lift, a stone on a lift or a crate on a
// slab, the fox keeps its footing in every frame at every pace.
TEST_F(FoxFooting, StandsOnWhatItStandsOnEveryFrame)
{
    for (const Testing::Pace& pace : Testing::Paces)
    {
        for (const Footing& footing : Standings)
        {
            SCOPED_TRACE(std::string(footing.Name) + ", " + pace.Name);
            const auto level = Stand(footing, pace);
            int lost = 0;
            for (int frame = 0; frame < Frames(pace, 5.0f); ++frame)
            {
                level->Update();
                lost += Grounded() ? 0 : 1;
            }
            EXPECT_EQ(lost, 0);
        }
    }
}

// In the slow mode the fox on a stone on a swinging lift jumps at every
// press, whenever in the swing it comes.
TEST_F(FoxFooting, JumpsFromAStoneOnALiftAtEveryPressInTheSlowMode)
{
    const Testing::Pace& slow = Testing::Paces[std::size(Testing::Paces) - 1];
    ASSERT_EQ(slow.TimeScale, 0.25);
    for (int press = 0; press < 14; ++press)
    {
        const auto level = Stand(StoneOnALift, slow);
        for (int frame = 0; frame < press * 7; ++frame)
            level->Update();
        PressJump();
        EXPECT_GT(Rise(), 0.0f) << "press " << press;
    }
}

// A rider already cut into a wall beside it, or a ceiling over it, is never
// carried deeper: the slab slides on beneath it, the lift waits under it.
TEST_F(MovingPlatformTest, ARiderInsideASolidIsNeverCarriedDeeper)
{
    struct Case
    {
        const char* Name;
        std::uint8_t Direction;
        // The solid's centre and size; the rider is 1 by 1, seated at (3, 1.001).
        float X;
        float Y;
        float Width;
        float Height;
    };
    const Case cases[] = {
        {"a wall 0.2 into its right side", 0, 3.8f, 2.0f, 1.0f, 3.0f},
        {"a ceiling 0.2 into its head", 1, 3.0f, 1.801f, 4.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        State.DeleteAllEntities();
        Entity* platform = AddPlatform("Slab", 0.0f, 0.0f, 10.0f, 1.0f, c.Direction);
        PlatformOf(platform).CurrentAction = MovingPlatform::Back;
        Entity* rider = AddBody("Crate", 3.0f, 1.001f, 1.0f, 1.0f, Vector());
        Entity* solid = AddBox("Solid", c.X, c.Y, c.Width, c.Height);
        const float depth = Depth(rider, solid);

        for (int frame = 1; frame <= 10; ++frame)
        {
            Frame();
            ASSERT_LE(Depth(rider, solid), depth + 1e-5f) << "frame " << frame;
        }
    }
}

// A crate lying across two lifts side by side, one paused and one going
// down: the paused one holds it up, whichever lift moves first.
TEST_F(MovingPlatformTest, APausedLiftHoldsUpWhatASinkingOneWouldPullDown)
{
    for (const bool pausedFirst : {true, false})
    {
        SCOPED_TRACE(pausedFirst ? "paused lift first" : "sinking lift first");
        State.DeleteAllEntities();
        Entity* paused = nullptr;
        Entity* sinking = nullptr;
        if (pausedFirst)
            paused = AddPlatform("Paused", 0.0f, 0.0f, 2.0f, 1.0f, 1);
        sinking = AddPlatform("Sinking", 2.5f, 0.0f, 2.0f, 1.0f, 1);
        if (!pausedFirst)
            paused = AddPlatform("Paused", 0.0f, 0.0f, 2.0f, 1.0f, 1);
        PlatformOf(paused).CurrentAction = MovingPlatform::Pause;
        PlatformOf(paused).PauseTimer = 100.0f;
        Entity* crate = AddBody("Crate", 1.25f, 1.001f, 3.0f, 1.0f, Vector());

        for (int frame = 1; frame <= 10; ++frame)
        {
            Frame();
            ASSERT_LE(Depth(crate, paused), 0.0005f) << "frame " << frame;
        }
        EXPECT_LT(PositionOf(sinking).y, -1.0f);
    }
}
