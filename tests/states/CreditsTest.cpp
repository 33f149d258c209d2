#include "game/states/Credits.h"

#include <algorithm>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/components/Follow.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "game/states/MainMenu.h"
#include "tests/support/Legibility.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/Stage.h"

namespace
{
using namespace VantorEngine;

const Point MainMenuItem(-30.0f, -20.0f);

class CreditsTest : public Testing::ScreenFixture
{
protected:
    Credits Screen;
};

TEST_F(CreditsTest, ShowsTheCreditsWithOneItemBackToTheTitle)
{
    // The title quits in its first frame.
    Testing::Stage title("MainMenu");
    Script.Then([] {
        EXPECT_TRUE(Shown("CreditsPic"));
        EXPECT_TRUE(MenuOpen("Menu"));
        const Point at = Named("Menu Menu item Main Menu").GetComponent<Components::Transform>(true)->Position;
        EXPECT_EQ(at.x, -40.0f);
        EXPECT_EQ(at.y, -20.0f);
        EXPECT_EQ(Named("MenuFollow").GetComponent<Components::Follow>(true)->FollowEntityID,
                  Named("Menu Menu item Main Menu").GetID());
        EXPECT_EQ(Testing::ScreenScript::Current().GetEntityByName("BackgroundMusic", false), nullptr);
    });
    Script.Click(MainMenuItem).Wait(100);
    Play({&Screen, &title});
    EXPECT_EQ(Engine->GetGameStateManager().GetCurrentState(), &title);
}

TEST_F(CreditsTest, EveryLineStandsTallAndClearOfWhatLiesBehindIt)
{
    // The picture spans 864 of the window's 1280 columns from 208; the
    // menu's words reach into its left edge.
    Script.Wait(5).Then(
        [this] { Testing::ExpectLegibleWords([this](int x, int row) { return Script.PixelAtRow(x, row); }, 260, 1072, 0, 720); });
    Play({&Screen});
}

TEST_F(CreditsTest, SaysNoMenuSoundOnEveryEntryAndNeverUpdatesTheSound)
{
    WithSound = true;
    // The title screen's frames update the sound layer, which lets go of the
    // move sound once it has ended; the credits' frames never do.
    const Point play(-30.0f, -6.0f);
    MainMenu title;
    // The sound plays in real time, so how many frames it outlasts depends
    // on the machine: the credits wait well past its end before they look.
    // A parallel test's window taking the pointer may make the title play
    // the sound again in the frame that leaves it, which nothing lets go
    // then: the credits count from what they found.
    int found = 0;
    Script.MovePointer(play).WaitUntil([this] { return Instances("menu_move01") == 1; }, "the move sound");
    Script.WaitUntil([this] { return Instances("menu_move01") == 0; }, "the move sound let go");
    Script.Click(play).WaitForScreen("Credits", [&] { found = Instances("menu_move01"); });
    Script.MovePointer(MainMenuItem).Wait(3).Then([] { SDL_Delay(200); });
    Script.Then([&] { EXPECT_EQ(Instances("menu_move01"), found + 1); });
    Script.Click(MainMenuItem).WaitForScreen("MainMenu").Click(play).WaitForScreen("Credits");
    Play({&title, &Screen});
    const std::vector<std::string> lines = Output.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "no menu sound"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "event:/Menu2"), 0);
}
}
