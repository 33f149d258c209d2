/*
 * Checks how a follower closes in on a target entity: how far one frame carries it, where it
 * stops, when it stays put, and how its settings are read from and written to JSON. The fixture
 * reads a level that holds the fox, adds a follower to it, runs the scene and hands back the
 * follower's position. The frame time has to be set before the scene runs, because the distance
 * covered depends on it. The reading test uses no fixture and builds its components straight on an
 * entity.
 */
#include "engine/components/Follow.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/JsonText.h"
#include "tests/support/Stage.h"

using VantorEngine::Entity;
using VantorEngine::Point;
using VantorEngine::Serializer;
using VantorEngine::Vector;
using VantorEngine::Components::Follow;
using VantorEngine::Components::Transform;

namespace
{
// Must stay equal to the ID written in the text of FoxLevel, or the followers would look for a
// target that is not there.
constexpr VantorEngine::EntityID FoxID = 7;

// The fox stands at the origin; facing holds its components after the
// Transform, as a level file would list them.
std::string FoxLevel(const std::string& facing)
{
    // The facing text is spliced in right after the Transform element, so it has to begin with its
    // own comma; an empty string leaves a list of one component.
    return R"({"State": {"Name": "Moor", "Entities": [{"Entity": {"ID": 7, "Name": "Fox", "Components": [
        {"Type": 1, "Transform": {"ScaleX": 1.0, "ScaleY": 1.0}})" +
           facing + "]}}]}}";
}

// What a follower is built with.
struct Settings
{
    bool Active;
    float Begin;
    float End;
    VantorEngine::EntityID Target;
    Vector Offset;
    float Speed;
};

class FollowTest : public Testing::EngineFixture
{
protected:
    FollowTest()
    {
        MakeEngine({&Scene});
        // Every run starts after a frame of 0.1 s, so the first frame already
        // moves the follower.
        UseFrames(0.1);
    }

    // The fox of FoxLevel(facing) and a follower starting at start.
    Point& PlaceFollower(const std::string& facing, const Settings& settings, Point start)
    {
        // The level is read before the follower is added, so each call starts from a fox at the
        // origin. The entity takes ownership of both components, and the returned reference points
        // into its Transform, so it is good only as long as that Transform lives.
        Serializer level = Testing::ParseJson(FoxLevel(facing));
        Scene.Deserialize(level);
        Entity* wisp = Scene.AddEntity("Wisp");
        wisp->AddComponent(std::make_unique<Transform>(*wisp, start));
        wisp->AddComponent(std::make_unique<Follow>(*wisp, settings.Active, settings.Begin, settings.End,
                                                    settings.Target, settings.Offset, settings.Speed));
        return wisp->GetComponent<Transform>()->Position;
    }

    // Runs one frame with them; gives where the follower ends.
    Point FollowOneFrame(const std::string& facing, const Settings& settings, Point start)
    {
        // The reference follows the component while the scene runs; returning by value copies the
        // final position, so the result does not depend on the level afterwards.
        const Point& position = PlaceFollower(facing, settings, start);
        Scene.Run(1);
        return position;
    }

    // One whole frame is started and ended here, so that the new fixed time is already the current
    // frame time when the scene runs.
    void UseFrames(double seconds)
    {
        VantorEngine::Modules::FrameRateController& frames = Engine->GetFrameRateController();
        frames.UseFixedFrameTime(seconds);
        frames.StartFrame();
        frames.EndFrame();
    }

    // As a member it is constructed before the constructor's body, which passes its address to
    // MakeEngine.
    Testing::Stage Scene;
};

TEST_F(FollowTest, MovesTowardsTheGoalFasterTheFurtherItIs)
{
    const char* const ModelFacingLeft = R"(, {"Type": 64, "Model": {"FlipY": true}})";
    const char* const SpriteFacingLeft = R"(, {"Type": 32, "Sprite": {"FlipY": true}})";
    // Sprite and model disagree here: if the sprite decided, the offset of -1 would end at x 1,
    // but the expected -1 shows that the model does.
    const char* const SpriteLeftModelRight = R"(, {"Type": 32, "Sprite": {"FlipY": true}}, {"Type": 64, "Model": {}})";
    struct Case
    {
        const char* Name;
        const char* Facing;
        float Begin;
        float End;
        float Speed;
        Vector Offset;
        VantorEngine::EntityID Target;
        double TimeScale;
        Point Start;
        Point Expected;
    };
    // With Begin 0 and End 1 the step is Speed times distance times frame time: 4 * 0.5 * 0.1 =
    // 0.2, which leaves 0.3 of 0.5. The mirror cases set both distances to 0, so the follower
    // lands on the goal in one frame and its end position shows the goal itself. In the last case
    // the distance is 0 and there is no direction to move in; a NaN from normalizing it would fail
    // the comparison.
    const Case cases[] = {
        {"0.5 away moves at 5 per second", "", 0.0f, 1.0f, 10.0f, Vector(), FoxID, 1.0, Point(0.5f, 0.0f),
         Point(0.0f, 0.0f)},
        {"3 away moves at 30 per second", "", 0.0f, 1.0f, 10.0f, Vector(), FoxID, 1.0, Point(0.0f, 3.0f),
         Point(0.0f, 0.0f)},
        {"a slower follower falls short", "", 0.0f, 1.0f, 4.0f, Vector(), FoxID, 1.0, Point(0.5f, 0.0f),
         Point(0.3f, 0.0f)},
        {"at the begin distance it rests", "", 1.0f, 2.0f, 10.0f, Vector(), FoxID, 1.0, Point(1.0f, 0.0f),
         Point(1.0f, 0.0f)},
        {"equal distances jump there at once", "", 2.0f, 2.0f, 10.0f, Vector(), FoxID, 1.0, Point(5.0f, 0.0f),
         Point(2.0f, 0.0f)},
        {"a model facing left mirrors x", ModelFacingLeft, 0.0f, 0.0f, 10.0f, Vector(-1.0f, 2.0f), FoxID, 1.0,
         Point(5.0f, 5.0f), Point(1.0f, 2.0f)},
        {"a sprite alone facing left mirrors x", SpriteFacingLeft, 0.0f, 0.0f, 10.0f, Vector(-1.0f, 2.0f), FoxID, 1.0,
         Point(5.0f, 5.0f), Point(1.0f, 2.0f)},
        {"the model overrules the sprite", SpriteLeftModelRight, 0.0f, 0.0f, 10.0f, Vector(-1.0f, 2.0f), FoxID, 1.0,
         Point(5.0f, 5.0f), Point(-1.0f, 2.0f)},
        {"a target with neither is never mirrored", "", 0.0f, 0.0f, 10.0f, Vector(-1.0f, 2.0f), FoxID, 1.0,
         Point(5.0f, 5.0f), Point(-1.0f, 2.0f)},
        {"time scale 0 freezes it", "", 0.0f, 1.0f, 10.0f, Vector(), FoxID, 0.0, Point(3.0f, 0.0f), Point(3.0f, 0.0f)},
        {"a missing target leaves it still", "", 0.0f, 1.0f, 10.0f, Vector(), 99, 1.0, Point(3.0f, 0.0f),
         Point(3.0f, 0.0f)},
        {"sitting on the goal with a negative begin", "", -1.0f, 1.0f, 10.0f, Vector(), FoxID, 1.0, Point(0.0f, 0.0f),
         Point(0.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Set for each case, so the case with scale 0 does not freeze the ones after it.
        Engine->GetFrameRateController().SetTimeScale(c.TimeScale);
        const Point end = FollowOneFrame(c.Facing, {true, c.Begin, c.End, c.Target, c.Offset, c.Speed}, c.Start);
        EXPECT_NEAR(end.x, c.Expected.x, 1e-5f);
        EXPECT_NEAR(end.y, c.Expected.y, 1e-5f);
    }
}

TEST_F(FollowTest, InactiveFollowerStaysAndAFastOneStopsOnItsGoal)
{
    // An active follower with these numbers would cover the whole 3 in one frame, so staying at 3
    // is due to Active alone.
    const Settings still = {false, 0.0f, 1.0f, FoxID, Vector(), 10.0f};
    EXPECT_NEAR(FollowOneFrame("", still, Point(3.0f, 0.0f)).x, 3.0f, 1e-6f);

    // 2 away with Speed 15 it moves at 30 per second: 3 in the frame of
    // 0.1 s would carry it 1 past the goal, so it stops there.
    const Settings fast = {true, 0.0f, 1.0f, FoxID, Vector(), 15.0f};
    EXPECT_NEAR(FollowOneFrame("", fast, Point(2.0f, 0.0f)).x, 0.0f, 1e-5f);
    // Likewise with a negative begin distance, which it can never reach.
    const Settings unreachable = {true, -1.0f, 1.0f, FoxID, Vector(), 15.0f};
    EXPECT_NEAR(FollowOneFrame("", unreachable, Point(2.0f, 0.0f)).x, 0.0f, 1e-5f);
}

// The game's followers, each from well beyond its begin distance: whatever
// the frame time, none ever steps past its begin distance, and after 20
// seconds each has come to rest there.
TEST_F(FollowTest, ComesToRestWithoutPassingItsGoalAtEveryFrameTime)
{
    struct Case
    {
        const char* Name;
        float Begin;
        float End;
        float Speed;
        float Start;
    };
    const Case cases[] = {
        {"the carried item's follower", 0.0f, 0.3f, 12.0f, 2.0f},
        {"the wisp", 0.1f, 2.0f, 2.0f, 5.0f},
        {"the camera", 0.2f, 6.0f, 3.0f, 10.0f},
        {"jumping to its end distance", 0.5f, 0.5f, 10.0f, 3.0f},
    };
    // The longer the frame, the larger the step, so the coarse frame times are the ones that could
    // carry a follower past its begin distance.
    for (const double frameTime : {1.0 / 240, 1.0 / 60, 1.0 / 20, 1.0 / 10, 1.0 / 4})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.Name) + " at frames of " + std::to_string(frameTime) + " s");
            UseFrames(frameTime);
            const Point& position =
                PlaceFollower("", {true, c.Begin, c.End, FoxID, Vector(), c.Speed}, Point(c.Start, 0.0f));
            // The fox is at the origin, there is no offset and the follower starts on the positive
            // x axis, so its x is also its distance from the goal.
            float nearest = c.Start;
            // The hook captures nearest and position by reference, and both belong to this pass of
            // the loop, so it has to be set again before each Run.
            Scene.EachFrame = [&](int) { nearest = std::min(nearest, position.x); };
            // Turns 20 seconds into a number of frames, for example 80 at 1/4 s.
            Scene.Run(static_cast<int>(20.0 / frameTime));
            EXPECT_GE(nearest, c.Begin - 1e-5f);
            // Together with the check above this confines the resting place to between 0.00001
            // short of and 0.001 beyond the begin distance.
            EXPECT_LT(position.x - c.Begin, 0.001f);
        }
    }
}

TEST(FollowReading, ZeroOrMissingSpeedReadsAsOneAndTheOffsetIsStoredAsGiven)
{
    struct Case
    {
        const char* Element;
        float Speed;
    };
    const Case cases[] = {
        {R"({"Type": 262144, "Follow": {"Speed": 0.0}})", 1.0f},
        {R"({"Type": 262144, "Follow": {}})", 1.0f},
        {R"({"Type": 262144, "Follow": {"Speed": 2.5}})", 2.5f},
    };
    Entity owner("Wisp", true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Element);
        Serializer element = Testing::ParseJson(c.Element);
        std::unique_ptr<VantorEngine::Component> component = Entity::CreateComponent(element, owner);
        // The component is never added to the owner: the unique_ptr keeps it for this pass, and
        // follow only borrows it. The cast gives null for another component type, and the
        // assertion then ends the test before the pointer is used.
        auto* follow = dynamic_cast<Follow*>(component.get());
        ASSERT_NE(follow, nullptr);
        EXPECT_EQ(follow->Speed, c.Speed);
        // Active and the end distance are absent from every element, so these are the values that
        // missing keys read as.
        EXPECT_FALSE(follow->Active);
        EXPECT_EQ(follow->FollowEndDistance, 0.0f);
    }

    // Begin, end, target and speed all differ, so two of them swapped in reading or writing would
    // show in the text.
    Follow wisp(owner, true, 0.5f, 2.0f, 42, Vector(-1.5f, 2.0f), 3.0f);
    Serializer stored;
    wisp.Serialize(stored);
    // The expected JSON is parsed and written out again by the same helper, so layout and number
    // format cannot cause a difference.
    EXPECT_EQ(Testing::JsonText(stored), Testing::JsonText(Testing::ParseJson(R"({"Type": 262144, "Follow": {
        "Active": true, "FollowBeginDistance": 0.5, "FollowEndDistance": 2.0, "FollowEntityID": 42,
        "Offset": {"X": -1.5, "Y": 2.0}, "Speed": 3.0}})")));
}
}
