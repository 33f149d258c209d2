/*
 * Plays small levels step by step, with key and mouse releases as input, to check the slow-motion
 * mode in which the player picks objects to drag and scale. Releasing Space enters or leaves the
 * mode; a click in it picks or drops an object, which shows in the controls' selection fields and
 * in the switched-on components of the object. Further tests cover the drawn outline, saving and
 * restoring, and the looping sounds of the mode and of scaling, which have to end however the
 * mode, the pick or the level ends.
 */
#include "engine/components/TransformModeControls.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/DragWithMouse.h"
#include "engine/components/Model.h"
#include "engine/components/ScaleWithKeyboard.h"
#include "engine/components/SoundEmitter.h"
#include "engine/components/Transform.h"
#include "engine/core/Serializer.h"
#include "tests/components/SoundComponentFixture.h"
#include "tests/components/GladeLevel.h"
#include "tests/support/JsonText.h"
#include "tests/support/LevelFixture.h"
#include "tests/support/WindowFixture.h"

using VantorEngine::Point;
using VantorEngine::Components::DragWithMouse;
using VantorEngine::Components::Model;
using VantorEngine::Components::ScaleWithKeyboard;
using VantorEngine::Components::TransformModeControls;
using Testing::SteppedLevel;
using Testing::Glade::LeftAlt;
using Testing::Glade::Space;
namespace Glade = Testing::Glade;

namespace
{
class TransformModeTest : public Testing::LevelFixture<Testing::WindowFixture>
{
protected:
    // Slow motion at a quarter, normal speed 1, a reach of 5.
    static std::string StandardGlade(bool withCamera = false)
    {
        // The player stands at the origin. The tests rely on the Crate (ID 2) at (2, 0), the
        // Barrel (ID 3) at (-2, 0) and the Edge (ID 5) at (5, 0).
        return Glade::Level(Glade::Controls("0.25", "1", "5"), withCamera);
    }

    static TransformModeControls& Controls() { return ComponentOf<TransformModeControls>("Player"); }
    static double TimeScale() { return VantorEngine::GlobalEngine->GetFrameRateController().GetTimeScale(); }

    // Whether the named object is picked, as the player sees it: its drag
    // and scaling on and its edges shown.
    static bool IsSwitchedOn(const std::string& name)
    {
        const bool drag = ComponentOf<DragWithMouse>(name).Active;
        const bool scale = ComponentOf<ScaleWithKeyboard>(name).Active;
        const bool edges = ComponentOf<Model>(name).DrawEdges;
        // The three switches have to agree. A disagreement fails the test here, and the drag alone
        // is then returned as the answer.
        EXPECT_TRUE(drag == scale && scale == edges) << name;
        return drag;
    }

    // Whether some pixel within two of (x, y) along the given axis is red. A
    // line one pixel wide that runs between two columns of pixels shows on
    // screen as both at half strength.
    bool RedNear(int x, int y, bool alongX) const
    {
        for (int d = -2; d <= 2; ++d)
        {
            const std::array<std::uint8_t, 4> pixel = alongX ? PixelAt(x + d, y) : PixelAt(x, y + d);
            // Half of 255 is about 127, so the limit of 100 still accepts a line at half strength,
            // while the limits of 60 on green and blue keep out white and grey.
            if (pixel[0] > 100 && pixel[1] < 60 && pixel[2] < 60)
                return true;
        }
        return false;
    }
};
}

TEST_F(TransformModeTest, ReleasingSpaceTogglesTheModeAndNothingElseDoes)
{
    Play(StandardGlade(), {[](SteppedLevel&) {
             TransformModeControls& controls = Controls();
             // Neither pressing Space nor releasing another key may toggle; only the release of
             // Space counts.
             PressKey(Space);
             ReleaseKey(LeftAlt);
             EXPECT_FALSE(controls.InTransformMode);
             EXPECT_EQ(TimeScale(), 1.0);

             ReleaseKey(Space);
             EXPECT_TRUE(controls.InTransformMode);
             EXPECT_EQ(TimeScale(), 0.25);

             ReleaseKey(Space);
             EXPECT_FALSE(controls.InTransformMode);
             EXPECT_EQ(TimeScale(), 1.0);
         }});
}

TEST_F(TransformModeTest, OutsideTheModeOnlyADoubleClickEntersAndItPicksAtOnce)
{
    Play(StandardGlade(), {[this](SteppedLevel&) {
             TransformModeControls& controls = Controls();
             // A single click on the Crate does nothing outside the mode.
             Release(LeftButton, Point(2.0f, 0.0f));
             EXPECT_FALSE(controls.InTransformMode);
             EXPECT_FALSE(IsSwitchedOn("Crate"));

             // The 2 is the click count. The double click enters with the right button too, and
             // even where there is nothing to pick, which it then reports.
             Release(RightButton, Point(0.0f, 2.0f), 2);
             EXPECT_TRUE(controls.InTransformMode);
             EXPECT_EQ(TimeScale(), 0.25);
             EXPECT_EQ(Output.Lines().back(), "No entity selected");

             // This leaves the mode again, so that the next double click also starts from outside
             // it.
             ReleaseKey(Space);
             Release(LeftButton, Point(2.0f, 0.0f), 2);
             EXPECT_TRUE(controls.InTransformMode);
             EXPECT_TRUE(IsSwitchedOn("Crate"));
         }});
}

TEST_F(TransformModeTest, PicksWithinTheReachOfThePlayerAndSaysWhyNot)
{
    Play(StandardGlade(), {[this](SteppedLevel&) {
             TransformModeControls& controls = Controls();
             ReleaseKey(Space);
             // The Edge is exactly 5 away, so the reach includes its limit.
             Release(LeftButton, Point(5.0f, 0.0f));
             EXPECT_TRUE(controls.HasSelection);
             EXPECT_EQ(controls.SelectedID, 5u);
             EXPECT_TRUE(IsSwitchedOn("Edge"));

             // A refused pick also drops the earlier one. SelectedID keeps its old value of 5, so
             // code has to ask HasSelection before it uses the ID.
             Release(LeftButton, Point(0.0f, 5.0001f));
             EXPECT_EQ(Output.Lines().back(), "Selection distance 5.0001 greater than radius 5");
             EXPECT_FALSE(controls.HasSelection);
             EXPECT_EQ(controls.SelectedID, 5u);
             EXPECT_FALSE(IsSwitchedOn("Edge"));
             EXPECT_FALSE(IsSwitchedOn("Beyond"));

             Release(LeftButton, Point(2.0f, 0.0f));
             // The Crate is picked first to show that clicking an object that can't be transformed
             // drops it as well.
             Release(LeftButton, Point(0.0f, -3.0f));
             EXPECT_EQ(Output.Lines().back(), "Entity can't be transformed");
             EXPECT_FALSE(controls.HasSelection);
             EXPECT_FALSE(IsSwitchedOn("Crate"));
         }});
}

TEST_F(TransformModeTest, APickSwitchesThePreviousOneOffAndLeavingDropsIt)
{
    Play(StandardGlade(), {[](SteppedLevel&) {
             TransformModeControls& controls = Controls();
             ReleaseKey(Space);
             Release(LeftButton, Point(2.0f, 0.0f));
             // Only one object is picked at a time: taking the Barrel has to switch off the
             // Crate's drag, scaling and edges.
             Release(LeftButton, Point(-2.0f, 0.0f));
             EXPECT_FALSE(IsSwitchedOn("Crate"));
             EXPECT_TRUE(IsSwitchedOn("Barrel"));
             EXPECT_EQ(controls.SelectedID, 3u);

             // Picking the picked object again leaves it on.
             Release(LeftButton, Point(-2.0f, 0.0f));
             EXPECT_TRUE(IsSwitchedOn("Barrel"));

             // Leaving the mode has to switch the object off too, or it would still answer the
             // mouse and keys at normal speed.
             ReleaseKey(Space);
             EXPECT_FALSE(controls.HasSelection);
             EXPECT_FALSE(IsSwitchedOn("Barrel"));
         }});
}

TEST_F(TransformModeTest, WithoutAPlayerAReleaseInTheModeNeitherPicksNorDrops)
{
    Play(StandardGlade(), {[this](SteppedLevel&) {
             TransformModeControls& controls = Controls();
             ReleaseKey(Space);
             Release(LeftButton, Point(2.0f, 0.0f));
             // Renaming the player leaves no entity called Player to measure the reach from. The
             // output is cleared afterwards, so that only the two clicks could print.
             Named("Player").SetName("Fox");
             Output.Clear();

             Release(LeftButton, Point(-2.0f, 0.0f));
             Release(LeftButton, Point(0.0f, 3.0f));
             EXPECT_TRUE(Output.Lines().empty());
             // The Crate stays picked: without a player the click on the Barrel is ignored, where
             // it would otherwise have moved the pick.
             EXPECT_EQ(controls.SelectedID, 2u);
             EXPECT_TRUE(IsSwitchedOn("Crate"));
         }});
}

TEST_F(TransformModeTest, LeavingTheLevelInTheModeRestoresNormalSpeed)
{
    // The normal speed is 0.5 here, so that going back to the configured speed can be told from
    // going back to a fixed 1.
    Play(Glade::Level(Glade::Controls("0.25", "0.5", "5")), {[](SteppedLevel& level) {
             ReleaseKey(Space);
             EXPECT_EQ(TimeScale(), 0.25);
             // The controls go with the player while the mode is still on, so it is their removal
             // that has to restore the speed.
             level.DeleteEntity("Player");
             EXPECT_EQ(TimeScale(), 0.5);
         }});
}

TEST_F(TransformModeTest, ReachCircleAndPickOutlineShowInRedInThePresentedFrame)
{
    // The reach circle crosses the x axis at pixel 640 +- 5 * 72; the Crate's
    // box spans pixels 748 to 820 across and 324 to 396 up.
    Play(StandardGlade(true), {[this](SteppedLevel&) {
                                   ReleaseKey(Space);
                                   // With a camera the click is given in window pixels: 72 pixels
                                   // make one unit and (640, 360) is the origin, so this is pixel
                                   // (784, 360), the Crate at (2, 0).
                                   Release(LeftButton, Point(640.0f + 2.0f * 72.0f, 360.0f));
                               },
                               [this](SteppedLevel&) {
                                   // The pixels are read one step after the pick, because the
                                   // circle and outline have to be drawn and presented first.
                                   EXPECT_TRUE(RedNear(1000, 360, true)) << "circle, right";
                                   EXPECT_TRUE(RedNear(280, 360, true)) << "circle, left";
                                   EXPECT_TRUE(RedNear(748, 360, true)) << "outline, left";
                                   EXPECT_TRUE(RedNear(820, 360, true)) << "outline, right";
                                   // The top edge runs along x, so the search goes across it,
                                   // along y.
                                   EXPECT_TRUE(RedNear(784, 396, false)) << "outline, top";
                                   // Only the outline is red: the middle of the box is 36 pixels
                                   // from its edges, well beyond the two pixels searched.
                                   EXPECT_FALSE(RedNear(784, 360, true)) << "inside the box";
                                   ReleaseKey(Space);
                               },
                               [this](SteppedLevel&) {
                                   EXPECT_FALSE(RedNear(1000, 360, true)) << "circle after leaving";
                                   EXPECT_FALSE(RedNear(748, 360, true)) << "outline after leaving";
                               }});
}

// A cairn saves the level as it stands, the pick included; the level brought
// back from it has nothing picked, and nothing answers the keys or the mouse
// until the player picks again.
TEST_F(TransformModeTest, ALevelSavedWithAPickComesBackWithNothingPicked)
{
    Play(StandardGlade(), {[](SteppedLevel& level) {
             ReleaseKey(Space);
             Release(LeftButton, Point(2.0f, 0.0f));
             ASSERT_TRUE(IsSwitchedOn("Crate"));
             VantorEngine::Serializer snapshot;
             // The snapshot is taken with the mode on and the Crate switched on, so the restore
             // has something to clear.
             level.Serialize(snapshot);
             level.Restore(snapshot);
             // The controls are looked up again after the restore; a reference from before it
             // might no longer be valid.
             EXPECT_FALSE(Controls().HasSelection);
             EXPECT_FALSE(IsSwitchedOn("Crate"));

             // This also shows that the restored level is outside the mode: otherwise the release
             // would leave it, and the single click would not pick.
             ReleaseKey(Space);
             Release(LeftButton, Point(2.0f, 0.0f));
             EXPECT_TRUE(IsSwitchedOn("Crate")) << "picked again";
         }});
}

TEST_F(TransformModeTest, FactoryValuesAndTheSavedForm)
{
    VantorEngine::Entity owner("", true);
    // With the type alone in the JSON, speeds, reach and toggle key all read as 0.
    VantorEngine::Serializer element = Testing::ParseJson(R"({"Type": 8192})");
    auto read = VantorEngine::Entity::CreateComponent(element, owner);
    auto* controls = dynamic_cast<TransformModeControls*>(read.get());
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(controls->SlowMotionSpeed, 0.0f);
    EXPECT_EQ(controls->NormalSpeed, 0.0f);
    EXPECT_EQ(controls->InfluenceRadius, 0.0f);
    EXPECT_EQ(controls->ModeToggleKey, 0);

    TransformModeControls made(owner, 0.5f, 1.0f, 5.0f, LeftAlt, "mode");
    VantorEngine::Serializer saved;
    made.Serialize(saved);
    // The type appears both beside the block and inside it, and the key is saved as its number,
    // which for LeftAlt is 1073742050.
    EXPECT_EQ(Testing::JsonText(saved), Testing::JsonText(Testing::ParseJson(R"({"Type": 8192,
        "TransformModeControls": {"InfluenceRadius": 5.0, "ModeToggleKey": 1073742050, "NormalSpeed": 1.0,
            "SlowMotionSpeed": 0.5, "TransformModeSound": "mode", "Type": 8192}})")));
}

namespace
{
class TransformModeSoundTest : public Testing::SoundComponentFixture
{
protected:
    TransformModeSoundTest() : Player("Player", true)
    {
        // The Transform is needed before a SoundEmitter can be added.
        Player.AddComponent(std::make_unique<VantorEngine::Components::Transform>(Player));
    }

    // As a member of the derived class it is destroyed before the fixture's engine and sound
    // manager, so its components can still reach both while they go.
    VantorEngine::Entity Player;
};
}

TEST_F(TransformModeSoundTest, TheModeSoundPlaysInTheModeOnlyWithASoundEmitter)
{
    // The case without an emitter has to come first, since the one added for the second case stays
    // on the player.
    for (const bool emitter : {false, true})
    {
        if (emitter)
            Player.AddComponent(std::make_unique<VantorEngine::Components::SoundEmitter>(Player));
        // These controls are not added to the player; they find the emitter through the entity
        // they were given.
        TransformModeControls controls(Player, 0.25f, 1.0f, 5.0f, 0, "ambience_wind01");
        controls.EnterTransformMode();
        EXPECT_EQ(Playing("ambience_wind01"), emitter ? 1 : 0);
        controls.ExitTransformMode();
        EXPECT_EQ(Playing("ambience_wind01"), 0);
    }
}

TEST_F(TransformModeSoundTest, DestroyedInTheModeItStopsItsSoundAndSlowMotion)
{
    // The emitter stands first, so it is deleted before the controls.
    Player.AddComponent(std::make_unique<VantorEngine::Components::SoundEmitter>(Player));
    auto controls = std::make_unique<TransformModeControls>(Player, 0.25f, 0.75f, 5.0f, 0, "ambience_wind01");
    controls->EnterTransformMode();
    // Ownership moves to the player only after the mode was entered, so the player now holds
    // controls with a running sound and slow motion.
    Player.AddComponent(std::move(controls));
    EXPECT_EQ(Playing("ambience_wind01"), 1);
    EXPECT_EQ(Engine->GetFrameRateController().GetTimeScale(), 0.25);

    // The emitter is already gone when the controls are destroyed, so they must be able to stop
    // the sound without it.
    Player.ClearComponents();
    EXPECT_EQ(Playing("ambience_wind01"), 0);
    EXPECT_EQ(Engine->GetFrameRateController().GetTimeScale(), 0.75);
}

namespace
{
// The codes have to match the level: 'r' is 114, its ScaleUpKey, and 'f' is 102, its ScaleDownKey.
constexpr int KeyR = 'r';
constexpr int KeyF = 'f';
constexpr int KeyP = 'p';
constexpr int KeyN = 'n';

// A fox with the slow mode and a stone beside it at (2, 0) that r grows and f
// shrinks, each heard through a looping sound; a checkpoint holds the level
// as it starts. Window pixels are world units.
class ScalingSoundTest : public Testing::LevelFixture<Testing::WindowFixture>
{
protected:
    ScalingSoundTest()
    {
        // The event names have to match TransformModeSound and ScaleSound in the level. Both loop,
        // so they go on until something stops them.
        Folder.WriteFile("sounds/Master Bank.bank", "bus Background\nbus Effects\nbus Menus\n"
                                                    "loop Effects event_transform_mode01\n"
                                                    "loop Effects event_transform_scale01\n");
        Folder.WriteFile("sounds/Master Bank.strings.bank", "");
    }

    // The stone is 2 units from the player, within the reach of 5. Each of the two has its own
    // SoundEmitter, and the controls are given no ModeToggleKey, though Space still toggles the
    // mode.
    static constexpr const char* Level = R"({"State": {"Name": "Scree", "Entities": [
        {"Entity": {"ID": 1, "Name": "Player", "Components": [
            {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}},
            {"Type": 4, "Physics": {"Mass": 1, "UnaffectedByGravity": true}},
            {"Type": 8, "Collision": {"Width": 1, "Height": 1, "ResolveCollisions": true}},
            {"Type": 2, "CharacterController": {"LeftKey": 97, "RightKey": 100, "JumpKey": 119}},
            {"Type": 1024, "SoundEmitter": {}},
            {"Type": 8192, "TransformModeControls": {"SlowMotionSpeed": 0.25, "NormalSpeed": 1,
                "InfluenceRadius": 5, "TransformModeSound": "event_transform_mode01"}}]}},
        {"Entity": {"ID": 2, "Name": "Stone", "Components": [
            {"Type": 1, "Transform": {"Position": {"X": 2, "Y": 0}, "ScaleX": 1, "ScaleY": 1}},
            {"Type": 8, "Collision": {"Width": 1, "Height": 1, "ResolveCollisions": true}},
            {"Type": 4, "Physics": {"Mass": 1, "UnaffectedByGravity": true}},
            {"Type": 64, "Model": {"Visible": true}},
            {"Type": 2048, "DragWithMouse": {}},
            {"Type": 1024, "SoundEmitter": {}},
            {"Type": 4096, "ScaleWithKeyboard": {"ScaleSpeed": 1, "ScaleUpKey": 114, "ScaleDownKey": 102,
                "MaxXScale": 2, "MaxYScale": 2, "ScaleSound": "event_transform_scale01"}}]}}],
        "LevelComponents": [{"Type": 8, "Collision": {}}, {"Type": 134217728, "Checkpoint": {}},
            {"Type": 256, "Renderer": {"CurrentCamera": 0}}]}})";

    static int ScalingHeard()
    {
        return Testing::SoundsPlaying(*VantorEngine::GlobalEngine->GetSoundManager(), "event_transform_scale01");
    }

    // A single click picks only inside the slow mode, so Space has to be released before this.
    static void PickTheStone() { Release(LeftButton, Point(2.0f, 0.0f)); }
};
}

// However the scaling of the picked stone ends, its loop ends with it; only
// while the stone is picked with r or f held is it heard.
TEST_F(ScalingSoundTest, IsHeardExactlyWhileAScalingKeyIsHeldOnThePickedStone)
{
    struct Case
    {
        const char* Name;
        Step Then;
        int Heard;
    };
    // Each action runs with r held and the stone picked. Swapping r for f or picking the same
    // stone again keeps the loop at one instance; the other actions have to end it.
    const std::vector<Case> cases = {
        {"r released", [](SteppedLevel&) { ReleaseKey(KeyR); }, 0},
        {"f held, r released", [](SteppedLevel&) { PressKey(KeyF), ReleaseKey(KeyR); }, 1},
        {"empty ground clicked", [](SteppedLevel&) { Release(LeftButton, Point(-3.0f, 0.0f)); }, 0},
        {"the stone picked again", [](SteppedLevel&) { PickTheStone(); }, 1},
        {"the slow mode left", [](SteppedLevel&) { ReleaseKey(Space); }, 0},
        {"the checkpoint restored", [](SteppedLevel&) { PressKey(KeyP); }, 0},
        {"the level restarted", [](SteppedLevel&) { PressKey(KeyN); }, 0},
        {"the stone removed", [](SteppedLevel& level) { level.DeleteEntity("Stone"); }, 0},
    };
    for (const Case& c : cases)
    {
        // Both start at -1, so a step that never ran can't pass for silence.
        int heardWhilePicked = -1;
        int heardAfter = -1;
        Play(Level, {[](SteppedLevel&) {
                         ReleaseKey(Space);
                         PickTheStone();
                         PressKey(KeyR);
                     },
                     [&](SteppedLevel& level) {
                         // The count is taken before the action, which proves that the loop was
                         // running when it was cut off.
                         heardWhilePicked = ScalingHeard();
                         c.Then(level);
                     },
                     [&](SteppedLevel&) { heardAfter = ScalingHeard(); }, nullptr});
        EXPECT_EQ(heardWhilePicked, 1) << c.Name;
        EXPECT_EQ(heardAfter, c.Heard) << c.Name;
        // In the two cases that still expect 1, the loop is left to the end of the level, which
        // has to stop it although a key is still down.
        EXPECT_EQ(ScalingHeard(), 0) << c.Name << ": heard after the level";
    }
}

// r held first and the stone picked then: it grows and is heard from that
// frame on, not grown in silence.
TEST_F(ScalingSoundTest, AKeyHeldBeforeThePickIsHeardFromThePick)
{
    std::vector<float> scales;
    std::vector<int> heard;
    // It runs with every step and notes the scale and the sound together, so index 0 belongs to
    // the key press and index 1 to the pick.
    const auto look = [&](SteppedLevel&) {
        scales.push_back(ComponentOf<ScaleWithKeyboard>("Stone").Scale);
        heard.push_back(ScalingHeard());
    };
    Play(Level,
         {[](SteppedLevel&) {
              ReleaseKey(Space);
              PressKey(KeyR);
          },
          [](SteppedLevel&) { PickTheStone(); }, nullptr},
         look);
    // The held key does nothing to a stone that is not picked.
    EXPECT_EQ(scales[0], 0.0f);
    EXPECT_EQ(heard[0], 0);
    EXPECT_GT(scales[1], 0.0f);
    EXPECT_EQ(heard[1], 1);
    // The last step does nothing, and the count of 1 shows that the loop goes on without being
    // started a second time.
    EXPECT_EQ(heard[2], 1);
}
