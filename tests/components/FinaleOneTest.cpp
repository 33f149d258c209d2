/*
 * Plays the closing scene of the last level and checks what the finale component does to the
 * entities around the player. PlayLastLevel runs a complete drawn level in which the fox already
 * overlaps the trigger, and its steps sample the entities before each frame until the level hands
 * over to FinaleTwo. BareLevel instead calls OnTrigger by hand in a level with just the fox and
 * the gate and no renderer, which isolates the walk. The last test works on the component's JSON
 * form without running a level.
 */
#include "engine/components/FinaleOne.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/Camera.h"
#include "engine/components/Follow.h"
#include "engine/components/Light.h"
#include "engine/components/Model.h"
#include "engine/components/ParticleEmitter.h"
#include "engine/components/Transform.h"
#include "engine/core/CollisionEvent.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "engine/levelcomponents/Renderer.h"
#include "engine/modules/Engine.h"
#include "engine/modules/SoundManager.h"
#include "tests/support/JsonText.h"
#include "tests/support/LevelFixture.h"
#include "tests/support/WindowFixture.h"

using VantorEngine::Entity;
using VantorEngine::Point;
using VantorEngine::Components::FinaleOne;
using VantorEngine::Components::Transform;
using Testing::SteppedLevel;

namespace
{
const char* const Controller = R"({"Type": 2, "CharacterController": {"RightKey": 100, "LeftKey": 97, "JumpKey": 119,
    "Acceleration": 20, "JumpSpeed": 5, "Drag": 5, "WalkAnimation": "FoxWalk.json"}})";
const char* const Finale = R"({"Type": 137438953472, "FinaleOne": {"Camera": "View", "Wisp": "Wisp",
    "WispDest": "Hollow", "CameraDest": "Overlook", "Light": "Spirit Light", "Eyes": "Eyes", "Trigger": "Gate",
    "CameraSpeed": 4, "CameraSize": 1, "CameraGrowth": 10, "WispSpeed": 3, "PlayerMoveDistance": 0.5,
    "PlayerMoveSpeed": 5, "OverlaySpeed": 5, "LightGrowth": 2, "TransitionTimer": 0.1, "TransitionTimer2": 0.1,
    "WispLightTimer": 0.05}})";

// The end of the last level, drawn, since its renderer needs an OpenGL
// context: the player stands in the trigger "Gate"; the camera
// ("View"), the wisp and the places they go to, the growing light and the
// eyes stand around. A "FinaleTwo" level that ends the run comes next, and a
// sound layer reports what plays.
class FinaleOneTest : public Testing::LevelFixture<Testing::WindowFixture>
{
protected:
    FinaleOneTest()
    {
        // Both bank files have to be on disk before Run starts the engine. The earthquake is a
        // one-shot on the Effects bus, and its printed line is what the first test counts.
        Folder.WriteFile("sounds/Master Bank.bank", "bus Background\nbus Effects\nbus Menus\n"
                                                    "oneshot Effects event_earthquake_cave01\n");
        Folder.WriteFile("sounds/Master Bank.strings.bank", "");
    }

    // controllerFirst: the controller stands before the finale in the
    // player's components, else after it.
    static std::string Level(bool controllerFirst)
    {
        // The shared part ends in a comma, so the two remaining elements can follow in either
        // order. Both orders are worth running because the finale takes the controller off the
        // very entity that holds them both.
        const std::string player = std::string(R"({"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}},
            {"Type": 4, "Physics": {"Mass": 1}},
            {"Type": 8, "Collision": {"Width": 1, "Height": 1, "ResolveCollisions": true}},
            {"Type": 64, "Model": {"Visible": true, "FrameRate": 24}}, )") +
                                   (controllerFirst ? std::string(Controller) + ", " + Finale
                                                    : std::string(Finale) + ", " + Controller);
        // The fox and the 4 by 4 gate both sit at the origin, so they overlap from the start and
        // no key press is needed. Both Follow components begin inactive and without a target; the
        // first test later looks for Overlook's ID 6 on the view and Hollow's ID 5 on the wisp.
        // CurrentCamera 1 is the ID of View.
        return R"({"State": {"Name": "Last Light", "Entities": [
            {"Entity": {"ID": 1, "Name": "View", "Components": [
                {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}}, {"Type": 16, "Camera": {"Size": 10}},
                {"Type": 262144, "Follow": {"Active": false, "Speed": 1}}]}},
            {"Entity": {"ID": 2, "Name": "Fox", "Components": [)" +
               player + R"(]}},
            {"Entity": {"ID": 3, "Name": "Gate", "Components": [
                {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}},
                {"Type": 8, "Collision": {"Width": 4, "Height": 4, "ResolveCollisions": false}}]}},
            {"Entity": {"ID": 4, "Name": "Wisp", "Components": [
                {"Type": 1, "Transform": {"Position": {"X": -1, "Y": 1}, "ScaleX": 1, "ScaleY": 1}},
                {"Type": 512, "Light": {"Active": true, "Radius": 3, "PointLight": true,
                    "LightColor": {"Color": {"R": 1, "G": 1, "B": 1, "A": 1}}}},
                {"Type": 2097152, "ParticleSystem": {"MaxParticles": 10}},
                {"Type": 4194304, "ParticleEmitter": {"Size": 1}},
                {"Type": 262144, "Follow": {"Active": false, "Speed": 1}}]}},
            {"Entity": {"ID": 5, "Name": "Hollow", "Components": [
                {"Type": 1, "Transform": {"Position": {"X": 6, "Y": 4}, "ScaleX": 1, "ScaleY": 1}}]}},
            {"Entity": {"ID": 6, "Name": "Overlook", "Components": [
                {"Type": 1, "Transform": {"Position": {"X": 3, "Y": 2}, "ScaleX": 1, "ScaleY": 1}}]}},
            {"Entity": {"ID": 7, "Name": "Spirit Light", "Components": [
                {"Type": 1, "Transform": {"Position": {"X": 8, "Y": 0}, "ScaleX": 1, "ScaleY": 1}},
                {"Type": 512, "Light": {"Active": true, "Radius": 1, "PointLight": true}}]}},
            {"Entity": {"ID": 8, "Name": "Eyes", "Components": [
                {"Type": 1, "Transform": {"Position": {"X": 8, "Y": 2}, "ScaleX": 1, "ScaleY": 1}},
                {"Type": 64, "Model": {"Visible": true}}]}}],
            "LevelComponents": [{"Type": 8, "Collision": {}}, {"Type": 256, "Renderer": {"CurrentCamera": 1}}]}})";
    }

    // Runs the level for as many frames as there are steps, then FinaleTwo,
    // when it is asked for, for one.
    void PlayLastLevel(const std::string& level, std::vector<SteppedLevel::Step> steps)
    {
        Folder.WriteFile("last.json", level);
        Folder.WriteFile("finale2.json", R"({"State": {"Name": "FinaleTwo"}})");
        SteppedLevel last("last.json", std::move(steps));
        SteppedLevel next("finale2.json", {});
        Run({&last, &next});
        // Copied out because last is gone when this returns. A count below the number of steps
        // means that the level was left before its steps ran out.
        FramesRun = last.GetFrame();
    }

    // The fox alone, told before each of frames frames that it touches the
    // trigger, in a level without the finale's other entities, walking
    // distance by itself; walked is how far it went by the last step.
    std::unique_ptr<SteppedLevel> BareLevel(std::size_t frames, float& walked, float distance = 1.0f)
    {
        // The level has no collision component and the gate no Transform, so the touch has to come
        // from the step below. Camera names an entity that does not exist here.
        Folder.WriteFile("bare.json", R"({"State": {"Name": "Bare", "Entities": [
            {"Entity": {"ID": 2, "Name": "Fox", "Components": [
                {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}},
                {"Type": 8, "Collision": {"Width": 1, "Height": 1, "ResolveCollisions": true}},
                {"Type": 137438953472, "FinaleOne": {"Camera": "Nobody", "Trigger": "Gate",
                    "PlayerMoveDistance": )" + std::to_string(distance) + R"(, "PlayerMoveSpeed": 6,
                    "OverlaySpeed": 60}}]}},
            {"Entity": {"ID": 3, "Name": "Gate"}}]}})");
        // The step keeps a reference to walked, so the caller's variable must outlive the run. It
        // reads the position before its own frame moves the fox: after n steps, walked holds the
        // result of n - 1 frames.
        return std::make_unique<SteppedLevel>("bare.json", SteppedLevel::Repeat(frames, [&walked](SteppedLevel&) {
                                                  Entity& fox = Named("Fox");
                                                  const VantorEngine::CollisionEvent touch(&Named("Gate"), 4);
                                                  fox.GetComponent<FinaleOne>()->OnTrigger(&touch);
                                                  walked = fox.GetComponent<Transform>()->Position.x;
                                              }));
    }

    int FramesRun = 0;
};
}

TEST_F(FinaleOneTest, TheFoxWalksOffWithoutControlsAndTheWhiteOutLeadsToFinaleTwo)
{
    for (const bool controllerFirst : {true, false})
    {
        SCOPED_TRACE(controllerFirst ? "controller first" : "controller last");
        // Both passes share one captured output. Without clearing it, the second pass would count
        // the first one's earthquake and find its FinaleTwo line.
        Output.Clear();
        bool walkedOff = false;
        PlayLastLevel(
            Level(controllerFirst), SteppedLevel::Repeat(120, [&walkedOff](SteppedLevel&) {
                Entity& fox = Named("Fox");
                const float x = fox.GetComponent<Transform>()->Position.x;
                EXPECT_TRUE(std::isfinite(x));
                // The fox starts at x 0 and no key is pressed, so anything above 0 means that the
                // walk has begun. By then the controller must be gone and both followers must have
                // their targets.
                if (x > 0.0f)
                {
                    walkedOff = true;
                    EXPECT_FALSE(fox.HasComponent(VantorEngine::ComponentTypes::CharacterController));
                    EXPECT_EQ(Named("View").GetComponent<VantorEngine::Components::Follow>()->FollowEntityID, 6u);
                    EXPECT_EQ(Named("Wisp").GetComponent<VantorEngine::Components::Follow>()->FollowEntityID, 5u);
                }
            }));
        EXPECT_TRUE(walkedOff);
        EXPECT_LT(FramesRun, 120);
        EXPECT_TRUE(Output.Contains("Found state FinaleTwo"));
        // The walk of 0.5 does not take the fox out of the 4 wide gate, so a count of 1 shows that
        // going on touching it does not replay the sound.
        EXPECT_EQ(Printed("event:/event_earthquake_cave01"), 1);
    }
}

// The walk ends at 0.5, the view's growth at 11 and the wisp's particles at
// 5, exactly and for good, in even frames as after a stalled frame of 5 s.
TEST_F(FinaleOneTest, WalkZoomWispLightAndEyesFollowTheirTimers)
{
    struct Seen
    {
        float FoxX;
        float ViewSize;
        float WispRadius;
        float WispParticleSize;
        std::string EyesAnimation;
    };
    // 120 frames of 1/60 s give two seconds in small steps, while a single frame of 5 s is longer
    // than all the timers in Finale together. The walk and the view must end on the same values
    // either way.
    for (const double frameTime : {1.0 / 60.0, 5.0})
    {
        SCOPED_TRACE("frames of " + std::to_string(frameTime) + " s");
        SetFrameTime(frameTime);
        std::vector<Seen> seen;
        PlayLastLevel(Level(true), SteppedLevel::Repeat(120, [&seen](SteppedLevel&) {
                          const auto* wispLight = Named("Wisp").GetComponent<VantorEngine::Components::Light>();
                          seen.push_back(
                              {Named("Fox").GetComponent<Transform>()->Position.x,
                               Named("View").GetComponent<VantorEngine::Components::Camera>()->Size,
                               wispLight->Radius,
                               Named("Wisp").GetComponent<VantorEngine::Components::ParticleEmitter>()->Size,
                               Named("Eyes").GetComponent<VantorEngine::Components::Model>()->GetAnimation()});
                      }));
        ASSERT_FALSE(seen.empty());
        // The largest value of the whole run is checked as well as the last one. An overshoot to
        // 0.6 that was pulled back to 0.5 a frame later would pass a look at the last sample
        // alone.
        float farthest = 0.0f;
        float widest = 0.0f;
        float largestParticles = 0.0f;
        bool wispOut = false;
        for (const Seen& s : seen)
        {
            farthest = std::max(farthest, s.FoxX);
            widest = std::max(widest, s.ViewSize);
            largestParticles = std::max(largestParticles, s.WispParticleSize);
            // The wisp's light starts at radius 3 and may change on the way, but must not exceed
            // 8. It has to be exactly 0 in at least one sample, which need not be the last.
            wispOut = wispOut || s.WispRadius == 0.0f;
            EXPECT_LE(s.WispRadius, 8.0f);
        }
        EXPECT_EQ(farthest, 0.5f);
        EXPECT_EQ(widest, 11.0f);
        EXPECT_LE(largestParticles, 5.0f);
        EXPECT_TRUE(wispOut);
        // A stalled frame opens them and whitens the screen at once.
        if (frameTime < 1.0)
        {
            EXPECT_EQ(seen.back().EyesAnimation, "ForestSpirit2AniEyeOpen.json");
        }
        EXPECT_EQ(seen.back().FoxX, 0.5f) << "held where the walk ended";
        EXPECT_EQ(seen.back().ViewSize, 11.0f);
        EXPECT_TRUE(Output.Contains("Found state FinaleTwo"));
    }
}

TEST_F(FinaleOneTest, WithItsEntitiesMissingTheTriggerStillStartsTheWalk)
{
    float walked = 0.0f;
    const std::unique_ptr<SteppedLevel> bare = BareLevel(30, walked);
    Run({bare.get()});
    // Each of the 30 touches prints the trigger's name, but the walk starts once and is not
    // restarted by the later ones.
    EXPECT_EQ(Printed("Gate"), 30);
    EXPECT_EQ(Printed("Finale started"), 1);
    EXPECT_EQ(walked, 1.0f);
    // Without a renderer there is no white to fade into: the level stays.
    EXPECT_EQ(bare->GetFrame(), 30);
}

// A stalled frame walks the fox a quarter second's way at most, 6 units a
// second, and never past the walk's end.
TEST_F(FinaleOneTest, AStalledFrameWalksTheFoxAQuarterSecondAtMost)
{
    struct Case
    {
        float Distance;
        // The last is read before it runs.
        std::size_t Frames;
        float Walked;
    };
    // At 6 units a second, a quarter second allows 1.5 per frame. A walk of 1 is cut at 1 in its
    // first frame; a walk of 2 is at 1.5 after one frame, and after two it stands at 2 instead of
    // 3.
    const Case cases[] = {{1.0f, 3, 1.0f}, {2.0f, 2, 1.5f}, {2.0f, 3, 2.0f}};
    for (const Case& c : cases)
    {
        SetFrameTime(5.0);
        float walked = 0.0f;
        const std::unique_ptr<SteppedLevel> bare = BareLevel(c.Frames, walked, c.Distance);
        Run({bare.get()});
        EXPECT_EQ(walked, c.Walked) << "a walk of " << c.Distance << " after " << c.Frames - 1 << " frames";
    }
}

TEST_F(FinaleOneTest, SavedFormHoldsTheEighteenKeysWithoutAType)
{
    Entity owner("Fox", true);
    FinaleOne finale(owner);
    // A new component starts with a timer of 1. The end of the test shows that this is no fallback
    // for reading: a missing key overwrites the field with 0.
    EXPECT_EQ(finale.TransitionTimer, 1.0f);
    VantorEngine::Serializer element = Testing::ParseJson(Finale);
    finale.Deserialize(element);

    VantorEngine::Serializer saved;
    finale.Serialize(saved);
    const std::vector<std::string> keys = saved.GetChild("FinaleOne").GetMemberNames();
    EXPECT_EQ(keys.size(), 18u);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "Type"), 0);
    // Reading the saved form into a second component checks the whole round trip, from JSON to
    // fields to JSON and back.
    FinaleOne copy(owner);
    copy.Deserialize(saved);
    EXPECT_EQ(copy.CameraName, "View");
    EXPECT_EQ(copy.LightName, "Spirit Light");
    EXPECT_EQ(copy.Trigger, "Gate");
    EXPECT_EQ(copy.WispLightTimer, 0.05f);

    // The element has no FinaleOne object at all. The timer of copy held 0.1 from the round trip,
    // so the 0 has to come from this read.
    VantorEngine::Serializer empty = Testing::ParseJson(R"({"Type": 137438953472})");
    copy.Deserialize(empty);
    EXPECT_EQ(copy.TransitionTimer, 0.0f) << "a missing timer reads as 0";
}
