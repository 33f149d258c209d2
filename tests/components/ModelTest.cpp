/*
 * Checks a model's animation clock and its saved form against animation files that the fixture
 * writes before the model exists. The clock tests choose an animation, set looping and the active
 * flag through Play or by hand, let Advance feed the model fixed frame times, then read back the
 * clock, the frame and the active flag. At the fixture's 2 frames a second, the current frame is
 * the clock times two, rounded down. The last test passes a model through a Serializer into a
 * second one instead.
 */
#include "engine/components/Model.h"

#include <gtest/gtest.h>

#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/MeshAnimation.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/NotFinite.h"

using VantorEngine::Entity;
using VantorEngine::Components::Model;

namespace
{
// A model on an entity of its own, with a four-frame animation "walk.json"
// and a one-frame "pose.json" in the working folder.
class ModelTest : public Testing::EngineFixture
{
protected:
    ModelTest()
    {
        SaveAnimation("walk.json", 4);
        SaveAnimation("pose.json", 1);
        Owner.AddComponent(std::make_unique<VantorEngine::Components::Transform>(Owner));
        Owner.AddComponent(std::make_unique<Model>(Owner, true, false, false, "", "", VantorEngine::Color(), 0, false,
                                                   false, false, false, 2.0f, 0u, ""));
        // Owner holds the component; Subject only points at it, so it is valid no longer than
        // Owner.
        Subject = Owner.GetComponent<Model>();
    }

    static void SaveAnimation(const std::string& name, unsigned frames)
    {
        VantorEngine::Mesh mesh;
        mesh.AddVertex(0.0f, 0.0f, 0.0f, 0.0f);
        VantorEngine::MeshAnimation animation(mesh, name);
        // Counts what the animation reports rather than calls made, so the file gets the wanted
        // number whatever the animation starts with.
        while (animation.GetFrameCount() < frames)
            animation.AddFrame();
        VantorEngine::Serializer file;
        animation.Serialize(file);
        file.WriteFile(name);
    }

    void Play(const std::string& animation, bool looping)
    {
        Subject->SetAnimation(animation);
        Subject->Looping = looping;
        // Needed on every call: a model that stopped in an earlier run has cleared this flag
        // itself.
        Subject->AnimationActive = true;
    }

    // Frames of the given length, each one update of the model.
    void Advance(double seconds, int frames)
    {
        Engine->GetFrameRateController().UseFixedFrameTime(seconds);
        // Called once after the time is set; every Update in the loop then sees that same frame
        // time, so Advance(0.5, 5) plays 2.5 seconds.
        Engine->GetFrameRateController().EndFrame();
        for (int i = 0; i < frames; ++i)
            Subject->Update();
    }

    Entity Owner{"Fox", true};
    Model* Subject = nullptr;
};
}

TEST_F(ModelTest, LoopingWrapsTheClock)
{
    Play("walk.json", true);
    Advance(0.5, 5);
    // Four frames at 2 a second make a loop of 2 seconds, so 2.5 wraps to 0.5.
    EXPECT_FLOAT_EQ(Subject->GetAnimationTime(), 0.5f);
    EXPECT_EQ(Subject->GetCurrentFrame(), 1u);
    EXPECT_TRUE(Subject->AnimationActive);

    // A long frame skips several whole loops at once.
    Advance(10.25, 1);
    // 0.5 + 10.25 = 10.75, less five loops of 2 seconds, leaves 0.75; times two that is 1.5, still
    // frame 1.
    EXPECT_FLOAT_EQ(Subject->GetAnimationTime(), 0.75f);
    EXPECT_EQ(Subject->GetCurrentFrame(), 1u);
}

TEST_F(ModelTest, WithoutLoopingStopsOnTheLastFrame)
{
    Play("walk.json", false);
    Advance(0.5, 5);
    EXPECT_EQ(Subject->GetCurrentFrame(), 3u);
    // The clock rests at the start of the last frame, 3 / 2 = 1.5, not at the 2.5 seconds played.
    EXPECT_FLOAT_EQ(Subject->GetAnimationTime(), 1.5f);
    EXPECT_FALSE(Subject->AnimationActive);

    Play("pose.json", false);
    Advance(0.01, 1);
    EXPECT_EQ(Subject->GetCurrentFrame(), 0u);
    EXPECT_FALSE(Subject->AnimationActive);
}

TEST_F(ModelTest, NothingPlayableStopsInsteadOfSpinning)
{
    struct Case
    {
        const char* Animation;
        float FrameRate;
    };
    // "FrameRate": 1e39 in a file reads as infinity.
    const Case cases[] = {
        {"missing.json", 2.0f}, {"walk.json", 0.0f}, {"walk.json", -1.0f}, {"walk.json", Testing::Infinity}};
    for (const Case& c : cases)
    {
        Subject->FrameRate = c.FrameRate;
        // Looping is on, so the stop cannot come from reaching the last frame.
        Play(c.Animation, true);
        Advance(0.5, 3);
        EXPECT_FALSE(Subject->AnimationActive) << c.Animation << " at " << c.FrameRate;
        EXPECT_EQ(Subject->GetCurrentFrame(), 0u);
    }
}

// A rate near the smallest float ("FrameRate": 1e-39) puts the last frame's
// time past any float, and a loop turns that into NaN: the clock then points
// at the first frame rather than at no frame at all.
TEST_F(ModelTest, AClockOutOfAllMeasurePointsAtTheFirstFrame)
{
    Subject->FrameRate = 1e-39f;
    Subject->SetAnimation("walk.json");
    Subject->SetFrame(3);
    Subject->Looping = true;
    Subject->AnimationActive = true;
    Advance(0.5, 2);
    EXPECT_EQ(Subject->GetCurrentFrame(), 0u);
}

TEST_F(ModelTest, SetFrameClampsAndMovesTheClock)
{
    Subject->SetFrame(2);
    EXPECT_EQ(Subject->GetCurrentFrame(), 0u) << "without an animation nothing changes";

    Subject->SetAnimation("walk.json");
    Subject->SetFrame(10);
    EXPECT_EQ(Subject->GetCurrentFrame(), 3u);
    EXPECT_FLOAT_EQ(Subject->GetAnimationTime(), 1.5f);

    Subject->AnimationActive = false;
    Advance(0.5, 2);
    EXPECT_FLOAT_EQ(Subject->GetAnimationTime(), 1.5f) << "a stopped model keeps its pose";
}

TEST_F(ModelTest, SavesTypeTwiceAndReadsBackEverythingButTheClock)
{
    Subject->Mesh = "fox.json";
    Subject->FlipY = true;
    Subject->Color = VantorEngine::Color(0.5f, 0.25f, 1.0f, 1.0f);
    Subject->CurrentAnimation = "walk.json";
    VantorEngine::Serializer saved;
    Subject->Serialize(saved);
    EXPECT_EQ(saved.Root["Type"].asUInt64(), 64u);
    EXPECT_EQ(saved.Root["Model"]["Type"].asUInt64(), 64u);
    EXPECT_TRUE(saved.Root["Model"]["Color"].isMember("R"));

    Entity other("Other", true);
    // Starts with a different FlipY and frame rate (24, not 2), so the matches below must come
    // from Deserialize.
    Model copy(other, false, false, false, "", "", VantorEngine::Color(), 0, false, false, false, false, 24.0f, 0u, "");
    copy.Deserialize(saved);
    EXPECT_EQ(copy.Mesh, "fox.json");
    EXPECT_TRUE(copy.FlipY);
    EXPECT_FALSE(copy.FlipX);
    EXPECT_FLOAT_EQ(copy.Color.GetG(), 0.25f);
    EXPECT_EQ(copy.CurrentAnimation, "walk.json");
    EXPECT_FLOAT_EQ(copy.FrameRate, 2.0f);
}
