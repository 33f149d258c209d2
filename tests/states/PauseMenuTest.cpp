/*
 * Drives the pause screen with scripted input over a small level. Each test queues steps on
 * Script, and Play then runs them, so the checks inside the lambdas happen during Play and not
 * where they are written. The player's steady drift serves as a clock: its x position tells a
 * paused, a resumed and a restarted level apart. The fixture has to register the pause screen's
 * factory before Play, and it withdraws it afterwards.
 */
#include "game/states/PauseMenu.h"

#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/components/Follow.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Level.h"
#include "engine/modules/Engine.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/Stage.h"

namespace
{
using namespace VantorEngine;

using Testing::LowerItemAt;
using Testing::MenuItemAt;

// A level that can pause, with a player drifting right at 3 units a second.
const char* const DriftingLevel = R"({"State": {"Name": "Moor", "Entities": [
    {"Entity": {"ID": 1, "Name": "Camera", "Components": [
        {"Type": 1, "Transform": {"Position": {"X": 0, "Y": 0}, "ScaleX": 1, "ScaleY": 1}},
        {"Type": 16, "Camera": {"Near": 0, "Far": 1, "Size": 50}}]}},
    {"Entity": {"ID": 2, "Name": "Player", "Components": [
        {"Type": 1, "Transform": {"Position": {"X": 0, "Y": 0}, "ScaleX": 1, "ScaleY": 1}},
        {"Type": 4, "Physics": {"Mass": 1, "Velocity": {"X": 3, "Y": 0}, "UnaffectedByGravity": true}}]}}],
    "LevelComponents": [{"Type": 16384, "Menu": {}}, {"Type": 4, "Physics": {"Gravity": {"X": 0, "Y": -10}}},
                        {"Type": 256, "Renderer": {"CurrentCamera": 1}}]}})";

class PauseMenuTest : public Testing::ScreenFixture
{
protected:
    PauseMenuTest()
    {
        Modules::GameStateManager::RegisterPauseScreen([] { return std::make_unique<PauseMenu>(); });
        Folder.WriteFile("level.json", DriftingLevel);
        // Held by pointer so that the level can be created after level.json has been written.
        Moor = std::make_unique<Level>("level.json");
    }

    // The registration is static and would otherwise carry over into later tests.
    ~PauseMenuTest() override { Modules::GameStateManager::RegisterPauseScreen(nullptr); }

    static float PlayerX() { return Named("Player").GetComponent<Components::Transform>(true)->Position.x; }
    static bool CursorShown() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

    // Escape in the level, once it has run a few frames.
    void Pause() { Script.WaitForScreen("Moor").Wait(2).Press(SDLK_ESCAPE).WaitForScreen("PauseMenu"); }

    std::unique_ptr<Level> Moor;
    // Quits in its first frame.
    Testing::Stage Title{"MainMenu"};
};

TEST_F(PauseMenuTest, EscapeOpensThePauseScreenOverAStillLevelAndEscapeResumesIt)
{
    // The steps capture this by reference, which works because Play runs them before the test
    // returns.
    float pausedAt = 0.0f;
    Script.WaitForScreen("Moor").Wait(2).Then([&] {
        // Half speed shows up a pause screen that resets the time scale, both in the check there
        // and in the distance covered after resuming.
        Engine->GetFrameRateController().SetTimeScale(0.5);
        pausedAt = PlayerX();
    });
    Script.Press(SDLK_ESCAPE).WaitForScreen("PauseMenu", [&] {
        std::vector<std::string> names;
        for (Entity* entity : Testing::ScreenScript::Current().GetEntities())
            names.push_back(entity->GetName());
        // Vectors compare element by element, so the order of the entities counts as well as their
        // names.
        const std::vector<std::string> expected = {
            "Camera", "Background", "BackgroundMask", "Player", "MenuFollow", "CreditsPic", "HowToPlayPic", "Menu",
            "Menu Menu item Resume Game", "Menu Menu item Restart Level", "Menu Menu item How To Play",
            "Menu Menu item Options", "Menu Menu item Credits", "Menu Menu item Main Menu",
            "Menu Menu item Quit Game", "OptionsMenu", "RestartConfirm", "QuitConfirm", "CreditsMenu",
            "HowToPlayMenu", "MainMenuConfirm"};
        EXPECT_EQ(names, expected);
        EXPECT_EQ(Named("MenuFollow").GetComponent<Components::Follow>(true)->FollowEntityID,
                  Named("Menu Menu item Resume Game").GetID());
        EXPECT_FALSE(Shown("CreditsPic"));
        EXPECT_FALSE(Shown("HowToPlayPic"));
        EXPECT_TRUE(CursorShown());
        EXPECT_DOUBLE_EQ(Engine->GetFrameRateController().GetTimeScale(), 0.5) << "left as the level had it";
        // Drops what the level printed before the pause, so the checks ten frames later see only
        // lines printed during it.
        Output.Clear();
    });
    Script.Wait(10).Then([&] {
        EXPECT_FALSE(Output.Contains("Level Update")) << "the level stands still";
        EXPECT_FALSE(Output.Contains("Start frame"));
    });
    // A frame at half speed moves the player by 3 * 0.5 * FrameTime, so three frames add 4.5 *
    // FrameTime. A level that moved during the pause would end up further right.
    Script.Press(SDLK_ESCAPE).WaitForScreen("Moor", [&] {
        // Two frames at half speed up to the pause (that of the Escape step
        // and that which polled it), then the first frame after it.
        EXPECT_FLOAT_EQ(PlayerX(), pausedAt + 3.0f * 3.0f * 0.5f * static_cast<float>(FrameTime));
        EXPECT_FALSE(CursorShown());
    });
    Play({Moor.get()});
}

TEST_F(PauseMenuTest, EscapeResumesFromEverySubMenuAndTheNextPauseStartsAfresh)
{
    struct Case
    {
        // Position in the pause menu, counted from 0. Item 0, Resume Game, is left out of the
        // cases because it opens no sub-menu.
        int Item;
        const char* Opens;
        // Picture that has to be visible along with the sub-menu, or null when there is none to
        // check.
        const char* Shows;
    };
    const Case cases[] = {{1, "RestartConfirm", nullptr}, {2, "HowToPlayMenu", "HowToPlayPic"},
                          {3, "OptionsMenu", nullptr},     {4, "CreditsMenu", "CreditsPic"},
                          {5, "MainMenuConfirm", nullptr}, {6, "QuitConfirm", nullptr}};
    for (const Case& test : cases)
    {
        // Each pass ends back in Moor, which is where Pause expects to begin.
        Pause();
        // From the second pass on, this shows that the sub-menu left open by the last Escape is
        // not open again.
        Script.Then([] { EXPECT_TRUE(MenuOpen("Menu")); });
        // The case is captured by value, since the step runs in Play, after the loop is over.
        Script.Click(MenuItemAt(test.Item)).Then([test] {
            EXPECT_FALSE(MenuOpen("Menu")) << test.Opens;
            EXPECT_TRUE(MenuOpen(test.Opens));
            if (test.Shows)
            {
                EXPECT_TRUE(Shown(test.Shows)) << test.Opens;
            }
        });
        Script.Press(SDLK_ESCAPE).WaitForScreen("Moor", [] { EXPECT_FALSE(CursorShown()); });
    }
    Play({Moor.get()});
}

TEST_F(PauseMenuTest, TheMenusResumeRestartGoToTheTitleOrQuit)
{
    // Lets the player drift far enough for the check against 0.2 to tell resuming from restarting.
    Script.WaitForScreen("Moor").Wait(5);
    Script.Press(SDLK_ESCAPE).WaitForScreen("PauseMenu").Click(MenuItemAt(0)).WaitForScreen("Moor", [] {
        EXPECT_GT(PlayerX(), 0.2f) << "resumed, not restarted";
    });
    // In the confirmation menu, lower item 0 confirms and lower item 1 cancels.
    Script.Press(SDLK_ESCAPE).WaitForScreen("PauseMenu").Click(MenuItemAt(1)).Click(LowerItemAt(1)).Then([] {
        EXPECT_TRUE(MenuOpen("Menu")) << "Cancel";
    });
    Script.Click(MenuItemAt(1)).Click(LowerItemAt(0)).WaitForScreen("Moor", [] {
        // The player starts at x = 0, so a single frame of drift means that the level began anew.
        EXPECT_FLOAT_EQ(PlayerX(), 3.0f * static_cast<float>(FrameTime)) << "restarted from the file";
    });
    // The long wait is not meant to run out: the title quits the game first.
    Script.Wait(2).Press(SDLK_ESCAPE).WaitForScreen("PauseMenu").Click(MenuItemAt(5)).Click(LowerItemAt(0)).Wait(100);
    Play({Moor.get(), &Title});
    EXPECT_EQ(Engine->GetGameStateManager().GetCurrentState(), &Title);

    // A fresh script drops the rest of that wait, which would otherwise come before the new steps.
    Script = Testing::ScreenScript();
    Pause();
    Script.Click(MenuItemAt(6)).Click(LowerItemAt(0)).Wait(100);
    Play({Moor.get(), &Title});
    // Steps left over mean that the game ended during the wait. The current state still being Moor
    // shows that it did not go through the title.
    EXPECT_FALSE(Script.Finished()) << "the game quit from the pause screen";
    EXPECT_EQ(Engine->GetGameStateManager().GetCurrentState(), Moor.get());
}
}
