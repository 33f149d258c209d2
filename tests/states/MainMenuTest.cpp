/*
 * Plays through the title screen with scripted clicks and checks which menu is open, which
 * pictures show, whether the lamps are lit and where each item leads. Steps are queued on Script
 * and run during Play, and the checks after Play look at what the engine was left with. The same
 * row position serves several menus, so what a click does depends on the menu that the clicks
 * before it opened.
 */
#include "game/states/MainMenu.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/Follow.h"
#include "engine/components/Light.h"
#include "engine/components/Transform.h"
#include "engine/components/SpriteText.h"
#include "engine/core/Entity.h"
#include "engine/core/LevelComponent.h"
#include "engine/core/MouseButtonEvent.h"
#include "engine/core/MouseMotionEvent.h"
#include "engine/math/Color.h"
#include "engine/modules/Engine.h"
#include "tests/support/Doorway.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/Stage.h"

namespace
{
using namespace VantorEngine;

using Testing::LowerItemAt;
using Testing::MenuItemAt;

class MainMenuTest : public Testing::ScreenFixture
{
protected:
    // The lamps must agree: with two of the three lit this records a failure and returns false.
    // Expecting false therefore also proves that all three are dark, not just one of them.
    static bool LampsOn()
    {
        int on = 0;
        for (const char* lamp : {"Light1", "Light2", "Light3"})
            on += Named(lamp).GetComponent<Components::Light>(true)->Active ? 1 : 0;
        EXPECT_TRUE(on == 0 || on == 3) << on << " lamps on";
        return on == 3;
    }

    static std::vector<std::string> EntityNames()
    {
        std::vector<std::string> names;
        for (Entity* entity : Testing::ScreenScript::Current().GetEntities())
            names.push_back(entity->GetName());
        return names;
    }

    MainMenu Title;
};

TEST_F(MainMenuTest, OpensWithTheWholeSceneInOrderAndTheMainMenuActive)
{
    // Stopped on purpose before the screen is entered, so the scale of 1.0 found below must have
    // been set by the screen itself.
    Engine->GetFrameRateController().SetTimeScale(0.0);
    Script.Then([&] {
        const std::vector<std::string> expected = {
            "Camera", "Background", "BackgroundMask", "Player", "Logo", "CreditsPic", "MenuFollow", "Light1",
            "Light2", "Light3", "Menu", "Menu Menu item Play", "Menu Menu item How to Play", "Menu Menu item Options",
            "Menu Menu item Credits", "Menu Menu item Quit", "OptionsMenu", "QuitConfirm", "CreditsMenu",
            "BackgroundMusic"};
        EXPECT_EQ(EntityNames(), expected);
        const auto& levelComponents = Title.GetLevelComponents();
        // The size is asserted before the list is indexed, since a failed EXPECT would carry on
        // into the missing elements.
        ASSERT_EQ(levelComponents.size(), 2u);
        EXPECT_EQ(levelComponents[0]->GetType(), ComponentTypes::Renderer);
        EXPECT_EQ(levelComponents[1]->GetType(), ComponentTypes::Light);
        EXPECT_TRUE(MenuOpen("Menu"));
        for (const char* closed : {"OptionsMenu", "QuitConfirm", "CreditsMenu"})
            EXPECT_FALSE(MenuOpen(closed)) << closed;
        EXPECT_TRUE(Shown("Logo"));
        EXPECT_FALSE(Shown("CreditsPic"));
        EXPECT_TRUE(LampsOn());
        // The follower starts out attached to the first item, Play, which is the one focused on
        // opening.
        EXPECT_EQ(Named("MenuFollow").GetComponent<Components::Follow>(true)->FollowEntityID,
                  Named("Menu Menu item Play").GetID());
        EXPECT_DOUBLE_EQ(Engine->GetFrameRateController().GetTimeScale(), 1.0);
    });
    Play({&Title});
    for (const char* line : {"Menu added an item: Play", "Activate: Menu Menu item Play", "Menu activated."})
        EXPECT_TRUE(Output.Contains(line)) << line;

    // Gone with the screen: a stray listener would be reached here.
    Modules::EventDispatcher& dispatcher = Engine->GetEventDispatcher();
    // Play has returned, so these events are sent to the dispatcher directly, a move and then a
    // click at the same point. The action must still be Quit afterwards; a menu that was still
    // listening could replace it.
    const MouseMotionEvent motion("MouseMotion", 136, 250, 0, 0);
    const MouseButtonEvent click("MouseButtonDown", 1, 1, 1, Point(136.0f, 250.0f));
    dispatcher.Dispatch(&motion, nullptr);
    dispatcher.Dispatch(&click, nullptr);
    EXPECT_EQ(Engine->GetGameStateManager().GetAction(), Modules::Quit);
}

TEST_F(MainMenuTest, DrawsTheFiveItemsInTheirRowsWithTheFocusedOneYellow)
{
    // The rows lie 36 pixels apart, so row 479, checked at the end, is midway between the first
    // two.
    const int rows[] = {461, 497, 533, 569, 605};
    const int focused = 2;
    // Checked in the frame the focus shows: another window opening on the
    // display may report the pointer elsewhere in the next.
    Script.PointUntil(MenuItemAt(focused), [&] {
        // Returning false makes the script try again. Once yellow shows in the focused row, the
        // remaining checks run on that same frame and the step is over, whatever they find.
        if (Script.CountInRow(rows[focused], 130, 150, IsYellow) == 0)
            return false;
        for (int index = 0; index < 5; ++index)
        {
            int yellow = 0;
            int grey = 0;
            // Seven pixel rows are added up for each item, 530 to 536 for Options, so the check
            // does not hang on the shape of the letters in a single row. One matching pixel is
            // enough to count as that colour.
            for (int row = rows[index] - 3; row <= rows[index] + 3; ++row)
            {
                yellow += Script.CountInRow(row, 130, 150, IsYellow);
                grey += Script.CountInRow(row, 130, 150, IsGrey);
            }
            EXPECT_EQ(yellow > 0, index == focused) << "item " << index << ": " << yellow;
            EXPECT_EQ(grey > 0, index != focused) << "item " << index << ": " << grey;
        }
        // Between two rows lies no text.
        EXPECT_EQ(Script.CountInRow(479, 130, 150, IsGrey), 0);
        return true;
    }, "the focus on Options");
    Play({&Title});
}

TEST_F(MainMenuTest, OptionsShowTheWindowSettingsWithAGreyAcceptAndBackRebuildsTheMainMenu)
{
    Script.Click(MenuItemAt(2)).Then([&] {
        EXPECT_FALSE(MenuOpen("Menu"));
        EXPECT_TRUE(MenuOpen("OptionsMenu"));
        EXPECT_TRUE(LampsOn());
    });
    Script.Then([&] {
        // The usable items are white, with red at 1.0, while Accept is half grey as long as no
        // setting has been changed.
        for (const char* text : {"Resolution: 1280x720", "Fullscreen: Off", "Muted: None", "Back"})
            EXPECT_EQ(ItemText("OptionsMenu", text).Color.GetR(), 1.0f) << text;
        const Color accept = ItemText("OptionsMenu", "Accept").Color;
        EXPECT_EQ(accept.GetR(), 0.5f);
        EXPECT_EQ(accept.GetB(), 0.5f);
    });
    // Row 4 is Back while the options are open; in the main menu the same row is Quit.
    Script.Click(MenuItemAt(4)).Then([&] {
        EXPECT_TRUE(MenuOpen("Menu"));
        EXPECT_TRUE(LampsOn());
        // Rebuilding makes the item entities anew at the end of the list. On opening they stood in
        // the middle, at indices 11 to 15 of 20, with BackgroundMusic last; now Quit is last and
        // Play fifth from the end.
        const std::vector<std::string> names = EntityNames();
        EXPECT_EQ(names.back(), "Menu Menu item Quit");
        EXPECT_EQ(names[names.size() - 5], "Menu Menu item Play");
    });
    Play({&Title});
}

TEST_F(MainMenuTest, CreditsSwapThePicturesAndDarkenTheLampsInTheClickedFrameAndBackRestoresThem)
{
    // The checks follow the click with no wait between, so a picture or lamp that changed later
    // than the menu would fail here.
    Script.Click(MenuItemAt(3)).Then([&] {
        EXPECT_TRUE(MenuOpen("CreditsMenu"));
        EXPECT_TRUE(Shown("CreditsPic"));
        EXPECT_FALSE(Shown("Logo"));
        EXPECT_FALSE(LampsOn());
    });
    Script.Click(LowerItemAt(0)).Then([&] {
        EXPECT_TRUE(MenuOpen("Menu"));
        EXPECT_FALSE(Shown("CreditsPic"));
        EXPECT_TRUE(Shown("Logo"));
        EXPECT_TRUE(LampsOn());
    });
    Play({&Title});
}

TEST_F(MainMenuTest, QuitAsksBelowTheMenuCancelReturnsAndQuitEndsTheGame)
{
    Script.Click(MenuItemAt(4)).Then([&] {
        EXPECT_TRUE(MenuOpen("QuitConfirm"));
        EXPECT_TRUE(LampsOn());
        const Point at = Named("Menu QuitConfirm item Quit").GetComponent<Components::Transform>(true)->Position;
        EXPECT_EQ(at.x, -35.0f);
        EXPECT_EQ(at.y, -13.0f);
    });
    // In the confirmation the lower row 0 is Quit and row 1 is Cancel. Cancel is tried first,
    // since the other ends the game.
    Script.Click(LowerItemAt(1)).Then([&] { EXPECT_TRUE(MenuOpen("Menu")); });
    // The wait is there to be cut short: if Quit did nothing, the script would run to its end and
    // Finished would be true.
    Script.Click(MenuItemAt(4)).Click(LowerItemAt(0)).Wait(100);
    Play({&Title});
    EXPECT_FALSE(Script.Finished()) << "the game quit before the script ran out";
    EXPECT_EQ(Engine->GetGameStateManager().GetAction(), Modules::Quit);
}

TEST_F(MainMenuTest, PlayAndHowToPlayLeaveForTheirScreens)
{
    struct Case
    {
        int Item;
        const char* Screen;
    };
    for (const Case& test : {Case{0, "Moor"}, Case{1, "HowToPlay"}})
    {
        // Each quits in its first frame.
        Testing::Stage moor("Moor");
        Testing::Stage howToPlay("HowToPlay");
        // A new script for each round, because the one before has already been played; the title
        // screen itself is entered again.
        Script = Testing::ScreenScript();
        Script.Click(MenuItemAt(test.Item)).Wait(100);
        Play({&Title, &moor, &howToPlay});
        EXPECT_EQ(Engine->GetGameStateManager().GetCurrentState()->GetName(), test.Screen);
    }
}

TEST_F(MainMenuTest, EnteringAgainBuildsTheSceneAnewWithTheMainMenuOpen)
{
    // Leads from the how-to-play screen back to the title, so that the title is entered a second
    // time within one Play.
    Testing::Doorway howToPlay("HowToPlay", "MainMenu");
    EntityID firstFox = 0;
    // The visit is made to leave traces: it opens the options, clicks their first row and goes
    // back with row 4 before leaving through How to Play. None of that may show in the new scene.
    Script.Then([&] { firstFox = Named("Player").GetID(); })
        .Click(MenuItemAt(2))
        .Click(MenuItemAt(0))
        .Click(MenuItemAt(4))
        .Click(MenuItemAt(1));
    // A different entity number for the fox tells the rebuilt scene from the first one.
    Script.WaitUntil([&] { return Named("Player").GetID() != firstFox; }, "a new title screen").Then([&] {
        EXPECT_TRUE(MenuOpen("Menu"));
        EXPECT_FALSE(MenuOpen("CreditsMenu"));
        EXPECT_TRUE(Shown("Logo"));
        EXPECT_FALSE(Shown("CreditsPic"));
        EXPECT_TRUE(LampsOn());
    });
    // Opens the options again to see that the click on their first row was not carried over: the
    // resolution is back at 1280x720.
    Script.Click(MenuItemAt(2)).Then([] {
        EXPECT_EQ(ItemText("OptionsMenu", "Resolution: 1280x720").Text, "Resolution: 1280x720");
    });
    Play({&Title, &howToPlay});
}
}
