/*
 * Checks a component that sits on an exit: when the entity it names touches the exit, it slows the
 * game, fades the picture and asks for a switch to the named level. The first fixture writes two
 * level files and runs them in sequence, so the touch comes from the collision pass and the fade
 * is read off the renderer frame by frame. The second has no renderer and hands the contact event
 * to the exit directly, which leaves the fade time alone to delay the switch. The last test reads
 * the component from JSON and stores it again.
 */
#include "engine/components/ChangeLevelOnCollide.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/CollisionStartedEvent.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "engine/levelcomponents/Renderer.h"
#include "tests/support/EmptyState.h"
#include "tests/support/JsonText.h"
#include "tests/support/LevelFixture.h"
#include "tests/support/Stage.h"
#include "tests/support/WindowFixture.h"

using VantorEngine::Entity;
using VantorEngine::Serializer;

namespace
{
// The moor: a camera, the player standing in the box of an exit to the level
// named levelName, the collision pass and a renderer to fade.
std::string MoorLevel(const std::string& triggerName, const std::string& levelName)
{
    // Neither Transform gives a position, so the player and the 4 by 4 box of the exit start on
    // the same spot and touch in the first frame. The exit leaves out ResolveCollisions, which
    // reads as false, so the player can stay inside the box instead of being pushed out.
    // CurrentCamera names the camera by its ID, 1.
    return R"({"State": {"Name": "Moor", "Entities": [
    {"Entity": {"ID": 1, "Name": "Camera", "Components": [
        {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}},
        {"Type": 16, "Camera": {"Size": 10}}]}},
    {"Entity": {"ID": 2, "Name": "Player", "Components": [
        {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}},
        {"Type": 4, "Physics": {"Mass": 1}},
        {"Type": 8, "Collision": {"Width": 1, "Height": 1, "ResolveCollisions": true}}]}},
    {"Entity": {"ID": 3, "Name": "Exit", "Components": [
        {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}},
        {"Type": 8, "Collision": {"Width": 4, "Height": 4}},
        {"Type": 524288, "ChangeLevelOnCollide": {"Type": 524288, "Active": true, "LevelName": ")" +
           levelName + R"(", "TriggerObjectName": ")" + triggerName +
           R"(", "OnSwitchTimeScale": 0.25, "FadeOutTime": 1.0}}]}}],
    "LevelComponents": [{"Type": 8, "Collision": {}}, {"Type": 256, "Renderer": {"CurrentCamera": 1}}]}})";
}

const char* const GlenLevel = R"({"State": {"Name": "Glen"}})";

class ChangeLevelOnCollideTest : public Testing::LevelFixture<Testing::WindowFixture>
{
protected:
    // What the frames of the moor showed after the player touched the exit.
    struct Fade
    {
        // Entry 0 of both lists belongs to the moor's second frame, because the first one is not
        // sampled.
        std::vector<float> OverlayAlphas;
        // Scaled frame time divided by real frame time: 1.0 at normal speed, 0.25 once the exit's
        // OnSwitchTimeScale is in force.
        std::vector<double> DtRatios;
        // Frames from the touch to the glen's first, or 0 when the glen never
        // came within the frames allowed.
        int FramesToGlen = 0;
    };

    // Runs the moor, where the player stands on the exit, until the glen
    // starts or frameLimit frames have passed.
    Fade RunMoor(const std::string& triggerName, int frameLimit, const std::string& levelName = "Glen")
    {
        Folder.WriteFile("Moor.json", MoorLevel(triggerName, levelName));
        Folder.WriteFile("Glen.json", GlenLevel);
        Fade fade;
        Testing::SteppedLevel moor("Moor.json", Testing::SteppedLevel::Repeat(frameLimit, nullptr));
        moor.AfterFrame = [&](Testing::SteppedLevel& level) {
            // The collision pass finds the touch in the first frame.
            if (level.GetFrame() == 1)
                return;
            // 0x100 is 256, the Type under which the level's JSON lists its Renderer.
            auto* renderer = level.GetLevelComponent<VantorEngine::LevelComponents::Renderer>(0x100);
            fade.OverlayAlphas.push_back(renderer->GetOverlayColor().GetA());
            const VantorEngine::Modules::FrameRateController& frames = Engine->GetFrameRateController();
            fade.DtRatios.push_back(frames.GetDt() / frames.GetUnscaledDt());
        };
        Testing::SteppedLevel glen("Glen.json", {});
        // The moor's list stops growing when the glen takes over, so further glen frames would
        // write the same number again: 58 samples give 59 each time.
        glen.AfterFrame = [&](Testing::SteppedLevel&) {
            // The moor's frames after the touch, and this one.
            fade.FramesToGlen = static_cast<int>(fade.OverlayAlphas.size()) + 1;
        };
        // Both callbacks write into fade by reference, so the run has to be over before fade is
        // returned.
        Run({&moor, &glen});
        return fade;
    }
};

TEST_F(ChangeLevelOnCollideTest, PlayerOnTheExitFadesOutInRealTimeAndEntersTheNextLevel)
{
    const Fade fade = RunMoor("Player", 200);

    EXPECT_TRUE(Output.Contains("COLLISION STARTED ON CHANGE LEVEL"));
    ASSERT_FALSE(fade.OverlayAlphas.empty());
    // The overlay must already show in the first sample, so the fade may not wait for a later
    // frame.
    EXPECT_GT(fade.OverlayAlphas.front(), 0.0f);
    // Equal neighbours pass as sorted; what fails here is an overlay that gets lighter again.
    EXPECT_TRUE(std::is_sorted(fade.OverlayAlphas.begin(), fade.OverlayAlphas.end()));
    EXPECT_LT(fade.OverlayAlphas.back(), 1.0f);
    for (double ratio : fade.DtRatios)
        EXPECT_DOUBLE_EQ(ratio, 0.25);
    // The fade lasts 1.0 second of real time. Counted in slowed time it would need 1.0 / 0.25 = 4
    // seconds and miss the upper bound, while a glen that never starts leaves FramesToGlen at 0
    // and misses the lower one.
    const double seconds = fade.FramesToGlen * FrameTime;
    EXPECT_GE(seconds, 0.8);
    EXPECT_LE(seconds, 1.5);
    EXPECT_TRUE(Output.Contains("Found state Glen"));
}

TEST_F(ChangeLevelOnCollideTest, ATouchThatLeadsNowhereLeavesThePlayerInControl)
{
    struct Case
    {
        const char* Name;
        const char* TriggerName;
        const char* LevelName;
        // Printed once, besides the contact line.
        const char* Line;
    };
    // The first name differs from the entity's in one capital letter, so it also pins down that
    // names are compared with case. The second matches, but its level has no file, so the exit has
    // to give up before it touches the time scale or the overlay.
    const Case cases[] = {
        {"any other name only prints the contact line", "player", "Glen", nullptr},
        {"an exit to a level the game lacks says so", "Player", "NoSuchLevel",
         "Moor.json: the exit Exit leads to NoSuchLevel, a level the game does not have"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Output.Clear();
        const Fade fade = RunMoor(c.TriggerName, 70, c.LevelName);

        EXPECT_EQ(fade.FramesToGlen, 0);
        // The player stands in the box for the whole run, yet the line may appear once: it belongs
        // to the start of a contact, not to its duration.
        EXPECT_EQ(Printed("COLLISION STARTED ON CHANGE LEVEL"), 1);
        if (c.Line)
        {
            EXPECT_EQ(Printed(c.Line), 1);
        }
        // A requested switch shows up in the output as "===", the same mark the SwitchAsked column
        // is compared with further down.
        EXPECT_FALSE(Output.Contains("==="));
        for (float alpha : fade.OverlayAlphas)
            EXPECT_EQ(alpha, 0.0f);
        for (double ratio : fade.DtRatios)
            EXPECT_DOUBLE_EQ(ratio, 1.0);
    }
}

// The exit alone, touched by the player in the first frame, without a
// renderer to fade.
class ExitWithoutPicture : public Testing::EngineFixture
{
protected:
    ExitWithoutPicture()
    {
        // Scene and Glen are declared below but are constructed before this body runs, so the
        // engine receives pointers to finished objects.
        MakeEngine({&Scene, &Glen});
    }

    // Reads the scene, fits the exit with the component under test and runs the given number of
    // frames. The component is built with its constructor rather than from JSON, so a case can
    // vary Active and the fade time directly.
    void Touch(bool active, float fadeOutTime, int frames)
    {
        Serializer level = Testing::ParseJson(R"({"State": {"Name": "Moor", "Entities": [
            {"Entity": {"ID": 2, "Name": "Player"}},
            {"Entity": {"ID": 3, "Name": "Exit", "Components": [
                {"Type": 1, "Transform": {}}, {"Type": 8, "Collision": {"Width": 4, "Height": 4}}]}}]}})");
        Scene.Deserialize(level);
        Entity* exit = Scene.GetEntityByName("Exit", true);
        auto leadsOn = std::make_unique<VantorEngine::Components::ChangeLevelOnCollide>(*exit, active, "Glen", "Player",
                                                                                        "", 0.25f, fadeOutTime);
        leadsOn->Initialize();
        exit->AddComponent(std::move(leadsOn));
        // Assigning EachFrame also drops the callback of the previous call, which held a pointer
        // to the exit of an earlier reading.
        Scene.EachFrame = [this, exit](int frame) {
            if (frame > 1)
                return;
            const VantorEngine::CollisionStartedEvent touch(Scene.GetEntityByName("Player", true), 4);
            Engine->GetEventDispatcher().DispatchToParent(&touch, exit);
        };
        Scene.Run(frames);
    }

    Testing::Stage Scene;
    Testing::EmptyState Glen{"Glen"};
};

TEST_F(ExitWithoutPicture, TheSwitchWaitsForTheFadeAndForActive)
{
    struct Case
    {
        const char* Name;
        bool Active;
        float FadeOutTime;
        int Frames;
        bool SwitchAsked;
    };
    // The case names equate 30 frames with half a second. A full second is then 60 frames, and the
    // third case runs 62 to leave two to spare, since its touch happens inside the first frame.
    const Case cases[] = {
        {"no fade time switches at once", true, 0.0f, 2, true},
        {"half a second into a second's fade", true, 1.0f, 30, false},
        {"a second into a second's fade", true, 1.0f, 62, true},
        {"an inactive exit never switches", false, 1.0f, 90, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The previous case leaves the scale at 0.25. Without the reset, the check below would
        // pass on that leftover even if the touch did nothing.
        Engine->GetFrameRateController().SetTimeScale(1.0);
        Output.Clear();
        Touch(c.Active, c.FadeOutTime, c.Frames);
        // This holds for the inactive case too: Active decides about the switch, not about the
        // slowing of time.
        EXPECT_EQ(Engine->GetFrameRateController().GetTimeScale(), 0.25) << "every match slows time";
        EXPECT_EQ(Output.Contains("==="), c.SwitchAsked);
    }
}

TEST_F(ExitWithoutPicture, MissingKeysReadAsNothingAndTheTypeIsStoredTwice)
{
    Entity owner("Exit", true);
    Serializer element = Testing::ParseJson(R"({"Type": 524288, "ChangeLevelOnCollide": {"LevelName": "Glen"}})");
    std::unique_ptr<VantorEngine::Component> component = Entity::CreateComponent(element, owner);
    // The factory picks the class from Type. A different class would give null here, and the
    // assertion then stops the test before the pointer is used.
    auto* exit = dynamic_cast<VantorEngine::Components::ChangeLevelOnCollide*>(component.get());
    ASSERT_NE(exit, nullptr);
    EXPECT_FALSE(exit->Active);
    EXPECT_EQ(exit->LevelName, "Glen");
    EXPECT_EQ(exit->FadeOutTime, 0.0f);
    EXPECT_EQ(exit->OnSwitchTimeScale, 0.0f);

    // The two numbers are the time scale and then the fade time, as the stored 0.5 and 2.0 below
    // show.
    VantorEngine::Components::ChangeLevelOnCollide written(owner, true, "Glen", "Player", "door01", 0.5f, 2.0f);
    Serializer stored;
    written.Serialize(stored);
    // Type has to appear beside the component's object and again inside it.
    EXPECT_EQ(Testing::JsonText(stored), Testing::JsonText(Testing::ParseJson(R"({"Type": 524288,
        "ChangeLevelOnCollide": {"Active": true, "FadeOutTime": 2.0, "LevelName": "Glen",
        "OnSwitchTimeScale": 0.5, "TriggerObjectName": "Player", "TriggerSoundName": "door01", "Type": 524288}})")));
}
}
