#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/components/Light.h"
#include "engine/components/Menu.h"
#include "engine/components/SpriteText.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Level.h"
#include "engine/modules/Engine.h"
#include "engine/modules/EntryPoint.h"
#include "game/menus/ItemFactory.h"
#include "game/states/OrlmarkLogo.h"
#include "game/states/QuietmoorScreens.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TemporaryFolder.h"

namespace
{
using namespace VantorEngine;
using Testing::ScreenFixture;
using Testing::ScreenScript;

const char* const WindowedSettings = "Quietmoor\n1280\n720\n1\n0\n0\n0\n0";

using Testing::LowerItemAt;
using Testing::MenuItemAt;

// The logo splash that hands the window to the script once it is open.
class WatchedLogo : public OrlmarkLogo
{
public:
    explicit WatchedLogo(ScreenScript& script) : Script(script) {}

    void Initialize() override
    {
        Script.Attach(*GlobalEngine->GetWindow());
        OrlmarkLogo::Initialize();
    }

private:
    ScreenScript& Script;
};

// The whole game, from the shipped assets in a working folder of its own, as
// a player at a 1280x720 window plays it: the same screens, levels and main
// loop the program runs, with the script's input pushed into SDL.
class PlayThroughTest : public ::testing::Test
{
protected:
    PlayThroughTest()
    {
        Folder.CopyGameAssets();
        Folder.WriteFile("home/Documents/Orlmark/Quietmoor/Window.cfg", WindowedSettings);
        Components::Menu::RegisterItemFactory(&MenuItems::CreateEmptyItem);
    }

    ~PlayThroughTest() override { Components::Menu::RegisterItemFactory(nullptr); }

    int RunTheGame()
    {
        GameScreens screens = QuietmoorScreens();
        screens.OrlmarkLogo = [this] { return std::make_unique<WatchedLogo>(Script); };
        char program[] = "quietmoor";
        char* argv[] = {program, nullptr};
        return RunGame(1, argv, screens);
    }

    static bool InALevel() { return dynamic_cast<Level*>(&ScreenScript::Current()) != nullptr; }
    static float PlayerX() { return ScreenFixture::Named("Player").GetComponent<Components::Transform>(true)->Position.x; }
    static bool CursorShown() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }
    std::string SavedSettings() const { return Folder.ReadFile("home/Documents/Orlmark/Quietmoor/Window.cfg"); }

    Testing::TemporaryFolder Folder;
    Testing::ScopedVariable Profile{"USERPROFILE", Folder.Path() + "/home"};
    Testing::ScopedVariable AudioDriver{"SDL_AUDIODRIVER", "dummy"};
    Testing::CapturedOutput Output;
    ScreenScript Script;
};

TEST_F(PlayThroughTest, FromTheLogoToTheTitleIntoALevelAndItsPauseAndOutAgain)
{
    // The logo gives way to any key; the loading screen then loads everything.
    Script.Press(SDLK_x).WaitForScreen("Loading").WaitForScreen("MainMenu", [&] {
        for (const char* line : {"Menu added an item: Play", "Activate: Menu Menu item Play", "Menu activated."})
            EXPECT_TRUE(Output.Contains(line)) << line;
    });
    Script.PointUntil(MenuItemAt(0), [&] { return Script.CountInRow(461, 130, 150, ScreenFixture::IsYellow) > 0; },
                      "Play in yellow");

    // The options show the window as it is, with nothing to accept yet.
    Script.Click(MenuItemAt(2)).Wait(1).Then([] {
        for (const char* text : {"Resolution: 1280x720", "Fullscreen: Off", "Muted: None"})
            EXPECT_EQ(ScreenFixture::ItemText("OptionsMenu", text).Text, text);
        EXPECT_EQ(ScreenFixture::ItemText("OptionsMenu", "Accept").Color.GetG(), 0.5f);
    });
    Script.Click(MenuItemAt(4));

    // The credits take the title's place and darken the lamps in one frame.
    Script.Click(MenuItemAt(3)).Then([] {
        EXPECT_TRUE(ScreenFixture::Shown("CreditsPic"));
        EXPECT_FALSE(ScreenFixture::Shown("Logo"));
        EXPECT_FALSE(ScreenFixture::Named("Light2").GetComponent<Components::Light>(true)->Active);
    });
    Script.Click(LowerItemAt(0)).Then([] {
        EXPECT_FALSE(ScreenFixture::Shown("CreditsPic"));
        EXPECT_TRUE(ScreenFixture::Shown("Logo"));
        EXPECT_TRUE(ScreenFixture::Named("Light2").GetComponent<Components::Light>(true)->Active);
    });

    // Into the first level, where the fox settles; then a pause from which
    // Escape returns, whatever sub-menu is open.
    float pausedAt = 0.0f;
    Script.Click(MenuItemAt(0)).WaitUntil(InALevel, "the first level").Wait(60).Then([&] { pausedAt = PlayerX(); });
    Script.Press(SDLK_ESCAPE).WaitForScreen("PauseMenu", [&] {
        EXPECT_TRUE(CursorShown());
        Output.Clear();
    });
    Script.Click(MenuItemAt(3)).Wait(5).Then([&] {
        EXPECT_TRUE(ScreenFixture::MenuOpen("OptionsMenu"));
        EXPECT_FALSE(Output.Contains("Level Update")) << "the level stands still while paused";
    });
    Script.Press(SDLK_ESCAPE).WaitUntil(InALevel, "the level again").Then([&] {
        EXPECT_NEAR(PlayerX(), pausedAt, 0.01f);
        EXPECT_FALSE(CursorShown());
    });

    // Main Menu, confirmed, leads back to the title; Quit, confirmed, ends the
    // game, which writes its window settings as it closes.
    Script.Press(SDLK_ESCAPE).WaitForScreen("PauseMenu").Click(MenuItemAt(5)).Click(LowerItemAt(0));
    Script.WaitForScreen("MainMenu", [&] {
        std::filesystem::remove(Folder.Path() + "/home/Documents/Orlmark/Quietmoor/Window.cfg");
    });
    Script.Click(MenuItemAt(4)).Click(LowerItemAt(0)).Wait(100);

    EXPECT_EQ(RunTheGame(), 0);
    EXPECT_FALSE(Script.Finished()) << "the game ended through Quit";
    EXPECT_TRUE(Output.Contains("event:/mossy title 7.5"));
    EXPECT_EQ(SavedSettings(), WindowedSettings);
}
}
