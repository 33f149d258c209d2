/*
 * Plays a lone watcher frame by frame and checks where its EnemyPace has taken it. The pattern is
 * a wait, a leg to one end of the path, a pause with a turn, and then the whole way to the other
 * end. Sightings are delivered as events by the test, as the watcher has no EnemyAI here; they
 * stop the walk after a short reaction, and losing sight lets it go on after ResumeTime. Frames
 * last 0.25 seconds, which with the chosen speed and distances is exact in binary, so places are
 * compared without tolerance.
 */
#include "engine/components/EnemyPace.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/Model.h"
#include "engine/components/Transform.h"
#include "engine/components/VisionCone.h"
#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "engine/core/Serializer.h"
#include "engine/math/LegStep.h"
#include "tests/support/LevelFixture.h"

using VantorEngine::Entity;
using VantorEngine::Components::EnemyPace;
using VantorEngine::Components::Model;
using VantorEngine::Components::Transform;
using VantorEngine::Components::VisionCone;

namespace
{
const char* const TransformElement = R"({"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}})";
const char* const ModelElement = R"({"Type": 64, "Model": {"Mesh": "watcher.json", "AnimationActive": true}})";
// The offset and direction along x are not 0, so that the turn has something to mirror, while the
// offset of 1 along y must stay.
const char* const ConeElement = R"({"Type": 32768, "VisionCone": {"Active": true, "Radius": 4,
    "Offset": {"X": 0.5, "Y": 1}, "Direction": {"X": 1, "Y": 0}, "Angle": 1.5707964}})";

// The pacing of the factory's timings, on the given axis.
std::string PaceElement(int direction)
{
    // At a speed of 3 a frame covers 0.75 units, and the pause of 2 seconds lasts 8 frames. The
    // watcher begins with such a wait and then sets off towards the negative end.
    return R"({"Type": 536870912, "EnemyPace": {"Animation": "walk", "PaceSpeed": 3, "MaxPaceDistance": 5,
        "PauseTimer": 2, "ResumeTime": 2, "CurrentAction": 1, "NextAction": 0, "Direction": )" +
           std::to_string(direction) + "}}";
}

// A watcher at the origin whose components stand in the given order.
std::string Moor(const std::vector<std::string>& components)
{
    // The order of the list is kept in the level, which lets a test put the pacing before the
    // Transform it moves.
    std::string list;
    for (const std::string& component : components)
        list += (list.empty() ? "" : ",\n") + component;
    return R"({"State": {"Name": "Moor", "Entities": [{"Entity": {"ID": 1, "Name": "Watcher", "Components": [)" +
           list + "]}}]}}";
}

class EnemyPaceTest : public Testing::LevelFixture<>
{
protected:
    EnemyPaceTest() { SetFrameTime(0.25); }

    float X() { return ComponentOf<Transform>("Watcher").Position.x; }

    // Reaches the watcher at once, without a frame passing, so it takes effect between two frames.
    void Tell(const char* news) { Deliver(VantorEngine::Event(news), "Watcher"); }

    const std::vector<std::string> Watcher = {TransformElement, ModelElement, ConeElement, PaceElement(0)};
};
}

TEST_F(EnemyPaceTest, WaitsThenWalksALegPausesAndTurns)
{
    Play(Moor(Watcher), [this] {
        for (int frame = 1; frame <= 8; ++frame)
        {
            Frame();
            EXPECT_EQ(X(), 0.0f) << frame;
        }
        Frame();
        EXPECT_EQ(X(), -0.75f);
        // The last step stops at the path's end.
        Frames(6);
        // Seven steps of 0.75 would come to -5.25, so the last is cut short at -5 and the pause
        // begins in that same frame.
        EXPECT_EQ(X(), -5.0f);
        EXPECT_EQ(ComponentOf<EnemyPace>("Watcher").CurrentAction, EnemyPace::Pausing);

        // Seven frames are 1.75 seconds, just short of the pause. The eighth makes the turn, and
        // walking starts only in the frame after it.
        Frames(7);
        EXPECT_EQ(X(), -5.0f);
        EXPECT_FALSE(ComponentOf<Model>("Watcher").FlipY);
        Frame();
        const std::string watcher = "Watcher";
        const Model& model = ComponentOf<Model>(watcher);
        const VisionCone& cone = ComponentOf<VisionCone>(watcher);
        EXPECT_TRUE(model.FlipY);
        EXPECT_EQ(model.GetAnimation(), "walk");
        EXPECT_EQ(cone.Direction.x, -1.0f);
        EXPECT_EQ(cone.Offset.x, -0.5f);
        EXPECT_EQ(cone.Offset.y, 1.0f);

        // The way back covers the whole path, from -MaxPaceDistance.
        Frame();
        EXPECT_EQ(X(), -4.25f);
        // Thirteen more steps from -4.25 would end at 5.5, so this leg too is cut at its end. It
        // is 10 units long, where the first one from the middle was 5.
        Frames(13);
        EXPECT_EQ(X(), 5.0f);
    });
}

// A frame of seconds (a stall, a suspend) walks the watcher one bounded step
// at most, never past its path's end, while its pause and its reaction count
// the whole frame; afterwards it paces its path as before.
TEST_F(EnemyPaceTest, KeepsItsPathThroughAStall)
{
    struct Case
    {
        const char* Name;
        int FramesBefore;
        bool SeenBefore;
        float XAfter;
        int ActionAfter;
    };
    // A stalled frame moves at most 3 * 0.25 = 0.75. After 9 frames the watcher is at -0.75 and
    // goes on to -1.5; after 14 it is at -4.5 and stops at -5. The first wait ends and one step
    // follows in the same frame, while the pause at the end of the path only turns the watcher.
    // The half second of reaction is used up by the stall, so no step is taken.
    const Case cases[] = {
        {"waiting to start", 0, false, -0.75f, EnemyPace::Backward},
        {"walking", 9, false, -1.5f, EnemyPace::Backward},
        {"walking into the path's end", 14, false, -5.0f, EnemyPace::Pausing},
        {"pausing", 16, false, -5.0f, EnemyPace::Forward},
        {"reacting", 9, true, -0.75f, EnemyPace::Backward},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Play(Moor(Watcher), [&] {
            Frames(c.FramesBefore);
            if (c.SeenBefore)
                Tell("ObjectSeen");
            SetFrameTime(5.0);
            Frame();
            SetFrameTime(0.25);
            EXPECT_EQ(X(), c.XAfter);
            EXPECT_EQ(ComponentOf<EnemyPace>("Watcher").CurrentAction, c.ActionAfter);

            // Without this the watcher would go on standing and never reach the ends checked
            // below.
            if (c.SeenBefore)
                Tell("ObjectNotSeen");
            float least = X();
            float most = X();
            // A full leg takes 14 frames and a pause 8, so a round trip takes 44. In 80 frames
            // each case visits both ends, even after its waiting time.
            for (int frame = 0; frame < 80; ++frame)
            {
                Frame();
                least = std::min(least, X());
                most = std::max(most, X());
            }
            EXPECT_EQ(least, -5.0f);
            EXPECT_EQ(most, 5.0f);
        });
    }
}

TEST_F(EnemyPaceTest, SeenItWalksHalfASecondMoreThenStandsUntilSightIsLostAndResumeTimeHasPassed)
{
    Play(Moor(Watcher), [this] {
        Frames(9);
        Output.Clear();
        Tell("ObjectSeen");
        EXPECT_EQ(Output.Lines(), std::vector<std::string>{"player seen"});
        // The animation stops at the moment of the sighting, although the watcher still walks for
        // two frames, from -0.75 to -2.25.
        EXPECT_FALSE(ComponentOf<Model>("Watcher").AnimationActive);

        Frames(2);
        EXPECT_EQ(X(), -2.25f);
        // A second sighting opens no new reaction time.
        Tell("ObjectSeen");
        // If the second sighting started the reaction again, two of these frames would carry the
        // watcher further.
        Frames(4);
        EXPECT_EQ(X(), -2.25f);

        Output.Clear();
        Tell("ObjectNotSeen");
        EXPECT_EQ(Output.Lines(), std::vector<std::string>{"player not seen"});
        EXPECT_TRUE(ComponentOf<Model>("Watcher").AnimationActive);
        // The animation is back at once, but ResumeTime of 2 seconds holds the watcher for 8
        // frames, and the ninth takes the next step to -3.
        Frames(8);
        EXPECT_EQ(X(), -2.25f);
        Frame();
        EXPECT_EQ(X(), -3.0f);
    });
}

TEST_F(EnemyPaceTest, WorksListedBeforeItsTransformAndOnTheYAxisForAnyOtherDirection)
{
    struct Case
    {
        const char* Name;
        std::vector<std::string> Components;
        VantorEngine::Point After;
    };
    // These watchers have no Model and no VisionCone, so the turn must also work with nothing to
    // mirror. Of the directions, 0 is the x axis, and 1 and 7 both mean y.
    const Case cases[] = {
        {"before its Transform", {PaceElement(0), TransformElement}, {-0.75f, 0.0f}},
        {"direction 1", {TransformElement, PaceElement(1)}, {0.0f, -0.75f}},
        {"direction 7", {TransformElement, PaceElement(7)}, {0.0f, -0.75f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Play(Moor(c.Components), [&] {
            Frames(9);
            const VantorEngine::Point& position = ComponentOf<Transform>("Watcher").Position;
            EXPECT_EQ(position.x, c.After.x);
            EXPECT_EQ(position.y, c.After.y);
            // The turn at the end of the pause mirrors left and right only.
            Frames(14);
            EXPECT_EQ(ComponentOf<EnemyPace>("Watcher").CurrentAction, EnemyPace::Forward);
        });
    }
}

TEST_F(EnemyPaceTest, WithoutATransformItStandsStill)
{
    Play(Moor({ModelElement, PaceElement(0)}), [this] {
        // This is 7.5 seconds, well past the first wait, so the pacing had time to walk and still
        // counted no distance.
        Frames(30);
        EXPECT_EQ(ComponentOf<EnemyPace>("Watcher").Moved, 0.0f);
    });
}

// A path of 1e39 (read as infinity), as far of it covered, at that speed:
// the watcher walks a bounded path and stays at finite places.
TEST_F(EnemyPaceTest, AnEndlessPathFromAFileIsWalkedWithinBounds)
{
    const std::string endless = R"({"Type": 536870912, "EnemyPace": {"Animation": "walk", "PaceSpeed": 1e39,
        "MaxPaceDistance": 1e39, "Moved": 1e39, "PauseTimer": 2, "CurrentAction": 1, "NextAction": 0}})";
    Play(Moor({TransformElement, endless}), [this] {
        for (int frame = 1; frame <= 60; ++frame)
        {
            Frame();
            // The comparison is false for a position that is not a number and for an infinite one,
            // so both fail here too.
            ASSERT_LE(std::abs(X()), 2.0f * VantorEngine::LegStep::LongestLeg) << frame;
        }
    });
}

TEST_F(EnemyPaceTest, RunActionWalksTheNextWayForTheReactionTime)
{
    Play(Moor({TransformElement, PaceElement(0)}), [this] {
        EnemyPace& pace = ComponentOf<EnemyPace>("Watcher");
        pace.NextAction = EnemyPace::Forward;
        // Calling it directly skips the first wait. The first two steps use up the half second of
        // reaction and walk 0.75 each, to 1.5. The third moves nothing, yet ptimer counts it as
        // well and ends at 0.75.
        for (int step = 0; step < 3; ++step)
            pace.RunAction(0.25f);
        EXPECT_EQ(X(), 1.5f);
        EXPECT_EQ(pace.ptimer, 0.75f);
    });
}

TEST(EnemyPaceStorage, StoresItsPatrolButNotItsWatch)
{
    Testing::CapturedOutput output;
    Entity owner("", true);
    EnemyPace pace(owner, 3, 5, 2, 1);
    // Set to values that would be noticed if stored. Neither Seen nor UnseenTimer is among the
    // expected keys, so a watcher read back has seen nobody, while its timers and the distance
    // covered are kept.
    pace.Seen = true;
    pace.UnseenTimer = 1;
    VantorEngine::Serializer element;
    pace.Serialize(element);
    const std::vector<std::string> keys = {"Animation", "CurrentAction", "Direction",  "MaxPaceDistance",
                                           "Moved",     "NextAction",    "PaceSpeed",  "PauseTimer",
                                           "ResumeTime", "Type",         "dtimer",     "ptimer"};
    EXPECT_EQ(element.GetChild("EnemyPace").GetMemberNames(), keys);

    // Begins with zeros, so the direction 1 and the distance 5 checked below must come from the
    // stored element.
    EnemyPace read(owner, 0, 0, 0, 0);
    read.Deserialize(element);
    EXPECT_EQ(read.Direction, 1);
    EXPECT_EQ(read.MaxPaceDistance, 5.0f);
    EXPECT_EQ(read.CurrentAction, EnemyPace::Backward);
    EXPECT_FALSE(read.Seen);
}
