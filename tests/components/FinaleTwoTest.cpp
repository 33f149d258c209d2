/*
 * Runs the closing sequence of fades, camera glides and a rising object and checks what each phase
 * leaves behind. PlayFinale writes the finale level and a title level, then runs them with a list
 * of steps; each step looks at the level before its own frame. The tests pick out a moment by the
 * component's Phase and PhaseTimer, which works because frames of 0.125 s add up without rounding.
 * The last fixture adds a looping sound and a pause screen to check that leaving early stops the
 * music.
 */
#include "engine/components/FinaleTwo.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/Camera.h"
#include "engine/components/Sprite.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/KeyboardEvent.h"
#include "engine/core/Serializer.h"
#include "engine/levelcomponents/Renderer.h"
#include "engine/modules/Engine.h"
#include "engine/modules/SoundManager.h"
#include "tests/support/EmptyState.h"
#include "tests/support/JsonText.h"
#include "tests/support/LevelFixture.h"
#include "tests/support/WindowFixture.h"

using VantorEngine::Color;
using VantorEngine::Point;
using VantorEngine::Components::FinaleTwo;
using VantorEngine::Components::Transform;
using Testing::SteppedLevel;

namespace
{
// Every duration of the sequence, zero unless a test says otherwise.
const char* const AllDurationsZero = R"("StartFadeInTime": 0, "DelayToFadeOut1": 0, "FadeOut1Time": 0,
    "DelayToFadeIn1": 0, "FadeIn1Time": 0, "DelayToFadeOut2": 0, "FadeOut2Time": 0, "DelayToFadeIn2": 0,
    "FadeIn2Time": 0, "ScrollSpeed": 0, "CreditsDelay": 0)";

// The finale level, drawn, since its renderer needs an OpenGL context: the
// camera ("View", 6 units high) at (0, 10), the rising "Spirit"
// level with it, the "Logo" at (0, -40), the "Credits" at (3, -80) and the
// "Dead" forest with a sprite, then the entity that carries the sequence.
// Frames last 0.125 seconds, which add up exactly. After the finale comes a
// "MainMenu" level that ends the run. Escape pauses the finale.
class FinaleTwoTest : public Testing::LevelFixture<Testing::WindowFixture>
{
protected:
    FinaleTwoTest() { SetFrameTime(0.125); }

    static std::string Level(const std::string& finaleFields)
    {
        // finaleFields lands behind a trailing comma, so it must hold at least one key and no
        // comma at its end. Durations it leaves out count as zero, which makes their phases last
        // one frame.
        return R"({"State": {"Name": "FinaleTwo", "Entities": [
            {"Entity": {"ID": 1, "Name": "View", "Components": [
                {"Type": 1, "Transform": {"Position": {"X": 0, "Y": 10}, "ScaleX": 1, "ScaleY": 1}},
                {"Type": 16, "Camera": {"Size": 6}}]}},
            {"Entity": {"ID": 2, "Name": "Spirit", "Components": [
                {"Type": 1, "Transform": {"Position": {"X": 0, "Y": 10}, "ScaleX": 1, "ScaleY": 1}},
                {"Type": 32, "Sprite": {"Visible": true}}]}},
            {"Entity": {"ID": 3, "Name": "Logo", "Components": [
                {"Type": 1, "Transform": {"Position": {"X": 0, "Y": -40}, "ScaleX": 1, "ScaleY": 1}}]}},
            {"Entity": {"ID": 4, "Name": "Credits", "Components": [
                {"Type": 1, "Transform": {"Position": {"X": 3, "Y": -80}, "ScaleX": 1, "ScaleY": 1}}]}},
            {"Entity": {"ID": 5, "Name": "Dead", "Components": [
                {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}}, {"Type": 32, "Sprite": {"Visible": true}}]}},
            {"Entity": {"ID": 6, "Name": "Sequence", "Components": [
                {"Type": 68719476736, "FinaleTwo": {"Camera": "View", "PulseObject": "Spirit", "Logo": "Logo",
                    "Credits": "Credits", "DeadForest": "Dead", "Music": "ambience_wind01", )" +
               finaleFields + R"(}}]}}],
            "LevelComponents": [{"Type": 16384, "Menu": {}}, {"Type": 256, "Renderer": {"CurrentCamera": 1}}]}})";
    }

    void PlayFinale(const std::string& finaleFields, std::vector<SteppedLevel::Step> steps)
    {
        Folder.WriteFile("finale.json", Level(finaleFields));
        Folder.WriteFile("menu.json", R"({"State": {"Name": "MainMenu"}})");
        SteppedLevel finale("finale.json", std::move(steps));
        SteppedLevel menu("menu.json", {});
        Run({&finale, &menu});
        FinaleFrames = finale.GetFrame();
    }

    static FinaleTwo& Sequence(SteppedLevel& level)
    {
        return *level.GetEntityByName("Sequence", true)->GetComponent<FinaleTwo>(true);
    }

    static Point& Where(SteppedLevel& level, const std::string& name)
    {
        // This refers into the live component, so it follows later frames and is good only while
        // the level's entities exist. The steps take a copy of the point or read a coordinate at
        // once.
        return level.GetEntityByName(name, true)->GetComponent<Transform>(true)->Position;
    }

    static VantorEngine::Components::Camera& View(SteppedLevel& level)
    {
        return *level.GetEntityByName("View", true)->GetComponent<VantorEngine::Components::Camera>(true);
    }

    static Color Overlay(SteppedLevel& level)
    {
        // Needs a Renderer among the level's components. Level adds one; the test with missing
        // entities has none and does not ask for the overlay.
        return level.GetLevelComponent<VantorEngine::LevelComponents::Renderer>(VantorEngine::ComponentTypes::Renderer)
            ->GetOverlayColor();
    }

    // Steps that each run while the sequence is in the given phase, one frame
    // after another, and end when it has left it.
    static SteppedLevel::Step DuringPhase(int phase, std::function<void(SteppedLevel&)> check)
    {
        return [phase, check](SteppedLevel& level) {
            if (Sequence(level).Phase == phase)
                check(level);
        };
    }

    int FinaleFrames = 0;
};

void ExpectColour(const Color& actual, float r, float g, float b, float a, const std::string& what)
{
    EXPECT_FLOAT_EQ(actual.GetR(), r) << what;
    EXPECT_FLOAT_EQ(actual.GetG(), g) << what;
    EXPECT_FLOAT_EQ(actual.GetB(), b) << what;
    EXPECT_FLOAT_EQ(actual.GetA(), a) << what;
}
}

TEST_F(FinaleTwoTest, WithoutDurationsEachPhaseLastsOneFrameAndTheTwelfthAsksForTheTitle)
{
    // The first step runs before any frame, so it has nothing to check. The step at index n then
    // sees what frame n left.
    std::vector<SteppedLevel::Step> steps = {[](SteppedLevel&) {}};
    for (int phase = 1; phase <= 12; ++phase)
    {
        steps.push_back([this, phase](SteppedLevel& level) {
            // The durations time the phases in the order AllDurationsZero lists them:
            // StartFadeInTime phase 1, FadeOut1Time phase 3, FadeIn1Time phase 5, FadeOut2Time
            // phase 7, FadeIn2Time phase 9, ScrollSpeed phase 10 and CreditsDelay phase 11, with
            // the other delays in between. There is no phase 12, so the expected number stops at
            // 11.
            EXPECT_EQ(Sequence(level).Phase, std::min(phase, 11));
            EXPECT_FALSE(Output.Contains("Found state MainMenu")) << "after frame " << phase;
            const Point view = Where(level, "View");
            // With a duration of zero, a fraction such as timer / duration would be infinite or
            // not a number, and would then spread to the camera and the overlay.
            EXPECT_TRUE(std::isfinite(view.x) && std::isfinite(view.y)) << "after frame " << phase;
            const Color overlay = Overlay(level);
            EXPECT_TRUE(std::isfinite(overlay.GetA()));
            if (phase == 1)
                ExpectColour(overlay, 1.0f, 1.0f, 1.0f, 1.0f, "first frame");
        });
    }
    PlayFinale(AllDurationsZero, std::move(steps));
    EXPECT_EQ(FinaleFrames, 12);
    EXPECT_TRUE(Output.Contains("Found state MainMenu"));
}

TEST_F(FinaleTwoTest, CameraGlidesToTheMirroredHeightThenStandsOnTheLogoAndGlidesToTheCredits)
{
    // Phase 7 lasts 8 frames, phase 10 four; the others one each.
    const std::string fields = R"("FadeOut2Time": 1, "ScrollSpeed": 0.5)";
    // FadeOut2Time 1 takes 8 frames of 0.125 s, and ScrollSpeed 0.5, a duration in seconds, takes
    // 4. That makes 22 frames instead of 12, so 30 steps are enough to reach the title.
    std::vector<SteppedLevel::Step> steps = SteppedLevel::Repeat(
        30, [](SteppedLevel& level) {
            FinaleTwo& sequence = Sequence(level);
            const Point view = Where(level, "View");
            // The exact comparison holds because 0.5 is four frames of 0.125. The glide speeds up
            // as it goes: a quarter of its 20 units is done at half time, and the same formula
            // gives -10 at t = 1.
            if (sequence.Phase == 7 && sequence.PhaseTimer == 0.5f)
            {
                EXPECT_FLOAT_EQ(view.y, 5.0f) << "10 (1 - 2 t^2) at t = 1/2";
            }
            if (sequence.Phase == 8)
            {
                EXPECT_FLOAT_EQ(view.y, -10.0f);
                EXPECT_EQ(view.x, 0.0f);
                EXPECT_EQ(Overlay(level).GetA(), 1.0f) << "black";
                EXPECT_FALSE(level.GetEntityByName("Spirit", true)
                                 ->GetComponent<VantorEngine::Components::Sprite>()
                                 ->Visible);
            }
            // Between the looks at phases 8 and 9 the camera jumps from -10 to the logo at -40,
            // and the view goes from size 6 to 10. The overlay was last seen fully black, so the
            // jump does not show as a glide would.
            if (sequence.Phase == 9)
            {
                EXPECT_EQ(view.y, -40.0f);
                EXPECT_EQ(View(level).Size, 10.0f);
            }
            if (sequence.Phase == 11)
            {
                EXPECT_FLOAT_EQ(view.y, -80.0f);
                EXPECT_EQ(view.x, 0.0f) << "the credits are reached in height only";
                EXPECT_EQ(View(level).Size, 10.0f);
            }
        });
    PlayFinale(fields, std::move(steps));
    EXPECT_TRUE(Output.Contains("Found state MainMenu"));
}

TEST_F(FinaleTwoTest, FadesFollowTheirPhasesAndAStillShakeLeavesTheCameraInPlace)
{
    struct Seen
    {
        int Phase;
        float Timer;
        float Alpha;
        float Red;
    };
    std::vector<Seen> seen;
    PlayFinale(R"("StartFadeInTime": 0.5, "DelayToFadeOut1": 0.25, "FadeOut1Time": 0.5, "ScreenShakeAmount": 0,
        "DelayToFadeIn1": 0, "FadeIn1Time": 0.5, "DelayToFadeOut2": 0, "FadeOut2Time": 0.5, "DelayToFadeIn2": 0,
        "FadeIn2Time": 0.5, "ScrollSpeed": 0, "CreditsDelay": 0)",
               SteppedLevel::Repeat(40, [&seen](SteppedLevel& level) {
                   const FinaleTwo& sequence = Sequence(level);
                   // With ScreenShakeAmount 0 a shake must add exactly nothing, so the camera is
                   // compared without a tolerance.
                   if (sequence.Phase >= 1 && sequence.Phase <= 4)
                   {
                       EXPECT_EQ(Where(level, "View").x, 0.0f);
                       EXPECT_EQ(Where(level, "View").y, 10.0f);
                   }
                   const Color overlay = Overlay(level);
                   seen.push_back({sequence.Phase, sequence.PhaseTimer, overlay.GetA(), overlay.GetR()});
               }));
    // What each frame left, phase by phase: out of white, into white, out of
    // white, into black, out of black.
    auto find = [&seen](int phase, float timer) {
        // Matching the timer with == relies on the exact frame times. When no sample fits, a
        // failure is recorded and a zeroed Seen returned, so the remaining checks still run.
        for (const Seen& s : seen)
            if (s.Phase == phase && s.Timer == timer)
                return s;
        ADD_FAILURE() << "phase " << phase << " at " << timer << " not seen";
        return Seen{};
    };
    // A fade of 0.5 s is half done at 0.25. Fading out of white takes the red down along with the
    // alpha, while the fade into black has red at 0. Phase 9 is looked at after one frame, a
    // quarter of the way, which leaves 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(find(1, 0.25f).Alpha, 0.5f);
    EXPECT_FLOAT_EQ(find(1, 0.25f).Red, 0.5f);
    EXPECT_FLOAT_EQ(find(3, 0.25f).Alpha, 0.5f);
    EXPECT_FLOAT_EQ(find(5, 0.25f).Red, 0.5f);
    EXPECT_FLOAT_EQ(find(7, 0.25f).Alpha, 0.5f);
    EXPECT_FLOAT_EQ(find(7, 0.25f).Red, 0.0f);
    EXPECT_FLOAT_EQ(find(9, 0.125f).Alpha, 0.75f);
}

// A stalled frame of 5 seconds half way through a fade or a glide of 2
// seconds ends it at its end, not beyond: the screen at its colour, the
// camera on its mark, and there they stay while the next phase waits.
TEST_F(FinaleTwoTest, AStalledFrameEndsEachFadeAndGlideAtItsEnd)
{
    struct Case
    {
        const char* Name;
        int Phase;
        std::string Fields;
        float Alpha;
        float Red;
        float ViewY;
    };
    // Each case gives its phase 2 s and the next one 10 or 1000 s, so the sequence is still in
    // that next phase during the four checks. After "out of black" the next phase is the glide to
    // the credits; spread over 1000 s, it must keep the camera within 0.001 of -40 for those
    // frames.
    const Case cases[] = {
        {"out of white", 1, R"("StartFadeInTime": 2, "DelayToFadeOut1": 10)", 0.0f, 0.0f, 10.0f},
        {"into white", 3, R"("FadeOut1Time": 2, "DelayToFadeIn1": 10)", 1.0f, 1.0f, 10.0f},
        {"out of white, rising", 5, R"("FadeIn1Time": 2, "DelayToFadeOut2": 10)", 0.0f, 0.0f, 10.0f},
        {"into black, gliding to the mirrored height", 7, R"("FadeOut2Time": 2, "DelayToFadeIn2": 10)", 1.0f, 0.0f,
         -10.0f},
        {"out of black", 9, R"("FadeIn2Time": 2, "ScrollSpeed": 1000)", 0.0f, 0.0f, -40.0f},
        {"the glide to the credits", 10, R"("ScrollSpeed": 2, "CreditsDelay": 10)", 0.0f, 0.0f, -80.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        int stalledAt = 0;
        int checked = 0;
        PlayFinale(c.Fields, SteppedLevel::Repeat(40, [this, &c, &stalledAt, &checked](SteppedLevel& level) {
                       const FinaleTwo& sequence = Sequence(level);
                       // A timer of 1 is half way through the 2 s. The time set here applies to
                       // the frame that follows, and the next step puts it back to 0.125, so just
                       // one frame stalls. stalledAt also serves as the flag that this has
                       // happened.
                       if (!stalledAt && sequence.Phase == c.Phase && sequence.PhaseTimer == 1.0f)
                       {
                           SetFrameTime(5.0);
                           stalledAt = level.GetFrame();
                           return;
                       }
                       SetFrameTime(0.125);
                       if (!stalledAt || checked == 4)
                           return;
                       ++checked;
                       EXPECT_EQ(sequence.Phase, c.Phase + 1);
                       EXPECT_FLOAT_EQ(Overlay(level).GetA(), c.Alpha);
                       EXPECT_FLOAT_EQ(Overlay(level).GetR(), c.Red);
                       EXPECT_NEAR(Where(level, "View").y, c.ViewY, 1e-3f);
                   }));
        // Without these two checks, a phase that was never reached would pass unnoticed.
        EXPECT_NE(stalledAt, 0);
        EXPECT_EQ(checked, 4);
    }
}

TEST_F(FinaleTwoTest, TheRisingObjectComesBackBelowTheViewOnceItsFootReachesTheTop)
{
    // The view spans y 7 to 13; the Spirit's foot is its y minus its ScaleY 1,
    // so it wraps at y 14, reached exactly after 4 frames at 8 per second. A
    // stalled frame of 5 seconds rises it a quarter second's way, 2.
    struct Case
    {
        const char* Name;
        bool Stalled;
        std::vector<float> Heights;
    };
    // At 8 a second an even frame rises 1: 10, 11, 12, 13, and the 14 that would follow becomes 6.
    // The stalled frame rises 2, straight to 12, so the wrap comes one frame earlier.
    const Case cases[] = {
        {"even frames", false, {10.0f, 11.0f, 12.0f, 13.0f, 6.0f, 7.0f}},
        {"a stalled first frame", true, {10.0f, 12.0f, 13.0f, 6.0f, 7.0f, 8.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        std::vector<float> heights;
        // FadeIn1Time 10 keeps the sequence in phase 5 to the end of the run. The phase is reached
        // after five frames, so 13 steps give eight heights, two more than are compared.
        PlayFinale(R"("PulseSpeed": 8, "FadeIn1Time": 10, "CreditsDelay": 0)",
                   SteppedLevel::Repeat(13, [this, &c, &heights](SteppedLevel& level) {
                       if (Sequence(level).Phase != 5)
                           return;
                       heights.push_back(Where(level, "Spirit").y);
                       // Set after the first height is taken, so the stall falls on the first
                       // rise; each later step goes back to 0.125.
                       SetFrameTime(c.Stalled && heights.size() == 1 ? 5.0 : 0.125);
                   }));
        // The first is the height the phase began with.
        ASSERT_GE(heights.size(), 6u);
        heights.resize(6);
        EXPECT_EQ(heights, c.Heights) << "10 - (3 + 1) under the camera";
    }
}

TEST_F(FinaleTwoTest, MissingEntitiesSkipTheirStepsAndTheSequenceStillEnds)
{
    // Written out here because Level would add the renderer, the camera and the other entities.
    // The durations are missing too and count as zero, so the sequence should take the same 12
    // frames as with everything in place; the 20 steps below are just an upper limit.
    Folder.WriteFile("finale.json", R"({"State": {"Name": "FinaleTwo", "Entities": [
        {"Entity": {"ID": 6, "Name": "Sequence", "Components": [
            {"Type": 68719476736, "FinaleTwo": {"Camera": "Nobody", "PulseObject": "Nothing"}}]}}]}})");
    Folder.WriteFile("menu.json", R"({"State": {"Name": "MainMenu"}})");
    SteppedLevel finale("finale.json", SteppedLevel::Repeat(20, [](SteppedLevel&) {}));
    SteppedLevel menu("menu.json", {});
    Run({&finale, &menu});
    EXPECT_EQ(finale.GetFrame(), 12);
}

TEST_F(FinaleTwoTest, SavedFormHoldsTheFieldsUnderTheirKeysAndNoPhase)
{
    VantorEngine::Entity owner("", true);
    FinaleTwo sequence(owner);
    sequence.CameraName = "View";
    sequence.AliveForestTop = "Top";
    sequence.ScrollSpeed = 4.0f;
    // Set to something other than 0 to show that progress is not saved: the component read back
    // below is at phase 0.
    sequence.Phase = 7;
    VantorEngine::Serializer saved;
    sequence.Serialize(saved);
    const VantorEngine::Serializer child = saved.GetChild("FinaleTwo");
    std::vector<std::string> keys = child.GetMemberNames();
    EXPECT_EQ(keys.size(), 22u);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "Type"), 0);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "Camera"), 1);

    FinaleTwo read(owner);
    read.Deserialize(saved);
    EXPECT_EQ(read.CameraName, "View");
    EXPECT_EQ(read.AliveForestTop, "Top");
    EXPECT_EQ(read.ScrollSpeed, 4.0f);
    EXPECT_EQ(read.Phase, 0);
}

namespace
{
// What the pause screen's "Main Menu" entry does, at once.
class PauseScreenToTheTitle : public Testing::EmptyState
{
public:
    void Update() override { VantorEngine::GlobalEngine->GetGameStateManager().SetState("MainMenu"); }
};

// A sound layer that holds the finale's music as a looping event, and a pause
// screen that leaves for the title.
class FinaleTwoMusicTest : public FinaleTwoTest
{
protected:
    FinaleTwoMusicTest()
    {
        Folder.WriteFile("sounds/Master Bank.bank", "bus Background\nbus Effects\nbus Menus\n"
                                                    "loop Background ambience_wind01\n");
        Folder.WriteFile("sounds/Master Bank.strings.bank", "");
        // The registration is made on the class, not on one engine, so it would outlast the test.
        // The destructor clears it to keep this screen out of later tests.
        VantorEngine::Modules::GameStateManager::RegisterPauseScreen(
            [] { return std::make_unique<PauseScreenToTheTitle>(); });
    }

    ~FinaleTwoMusicTest() override { VantorEngine::Modules::GameStateManager::RegisterPauseScreen(nullptr); }

    int Playing() const
    {
        VantorEngine::Platform::SoundSystem& system = *Engine->GetSoundManager()->GetSystem();
        system.Update();
        int count = 0;
        // Counts the playing instances without asking which sound they are. The bank written above
        // holds a single event, so 1 means the finale's music.
        for (std::size_t i = 0; i < system.GetInstanceCount(); ++i)
            count += system.GetInstance(i).IsPlaying() ? 1 : 0;
        return count;
    }
};
}

TEST_F(FinaleTwoMusicTest, LeavingHalfWayThroughThePauseScreenStopsTheMusic)
{
    // 0 also stands for no reading yet, so the step below stops pressing Escape once it has heard
    // the music. -1 cannot be a count, so a 0 at the end proves that the menu's step ran.
    int musicInTheFinale = 0;
    int musicInTheMenu = -1;
    // The 10 s fade holds the finale in phase 5 until its eight steps are used up, so it cannot
    // reach the title by itself and the way there leads through the pause screen.
    Folder.WriteFile("finale.json", Level(R"("FadeIn1Time": 10)"));
    Folder.WriteFile("menu.json", R"({"State": {"Name": "MainMenu"}})");
    SteppedLevel finale("finale.json", SteppedLevel::Repeat(8, [this, &musicInTheFinale](SteppedLevel& level) {
                             if (Sequence(level).Phase != 5 || musicInTheFinale != 0)
                                 return;
                             musicInTheFinale = Playing();
                             const VantorEngine::KeyboardEvent escape("KeyDown", 27, 1);
                             VantorEngine::GlobalEngine->GetEventDispatcher().Dispatch(&escape, nullptr);
                         }));
    SteppedLevel menu("menu.json", {[this, &musicInTheMenu](SteppedLevel&) { musicInTheMenu = Playing(); }});
    Run({&finale, &menu});

    EXPECT_EQ(musicInTheFinale, 1);
    EXPECT_EQ(musicInTheMenu, 0);
}
