/*
 * Drives the settings menu with a scripted pointer and checks the scene, the focus, the volume's
 * steps and the way through the quit confirmation. Steps queued on Script run during Play, after
 * the test body has queued them all, so loop variables are captured by value. Focus is read from
 * an item's text colour.
 */
#include "game/states/MenuTest.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/components/Follow.h"
#include "engine/components/Model.h"
#include "engine/components/SpriteText.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "tests/support/EmptyState.h"
#include "tests/support/ScreenFixture.h"

namespace
{
using namespace VantorEngine;

// Rows start at height 0 and go down by 2.5, so Row(4) is at -10. The settings menu and the
// confirmation share these positions.
Point Row(int index)
{
    return Point(-20.0f, -2.5f * static_cast<float>(index));
}

class MenuTestTest : public Testing::ScreenFixture
{
protected:
    static bool Focused(const std::string& menu, const std::string& text)
    {
        // Only pure yellow counts as focused; white fails on blue, and the grey of Accept on red.
        const Color& color = ItemText(menu, text).Color;
        return color.GetR() == 1.0f && color.GetG() == 1.0f && color.GetB() == 0.0f;
    }

    MenuTest Screen;
};

TEST_F(MenuTestTest, BuildsARunningFoxTheTitleAndTheSettingsMenu)
{
    Script.Then([] {
        const auto* fox = Named("Player").GetComponent<Components::Model>(true);
        EXPECT_EQ(fox->Mesh, "fox.json");
        EXPECT_EQ(fox->GetAnimation(), "a");
        EXPECT_TRUE(fox->FlipY);
        EXPECT_TRUE(Shown("Logo"));
        EXPECT_TRUE(MenuOpen("Menu"));
        EXPECT_FALSE(MenuOpen("QuitConfirm"));
        EXPECT_FALSE(MenuOpen("MainMenuConfirm"));

        // The wisp keeps its blueprint's speed here.
        Testing::EmptyState scratch;
        // The blueprint is spawned in a state of its own, so its speed can be compared without a
        // fixed number here and without adding a second wisp to the screen under test.
        const Entity* blueprint = scratch.SpawnEntity("blueprints/Wisp", Point(), "");
        const auto* follow = Named("MenuFollow").GetComponent<Components::Follow>(true);
        EXPECT_EQ(follow->Speed, blueprint->GetComponent<Components::Follow>(true)->Speed);
        EXPECT_EQ(follow->Offset.x, -1.5f);
        EXPECT_EQ(follow->Offset.y, -1.0f);
    });
    Play({&Screen});
}

TEST_F(MenuTestTest, EveryRowAnswersThePointerAndTheVolumeCyclesInTens)
{
    // The item entities keep the texts the items had when the menu opened.
    const std::string rows[] = {"Resolution: 1280x720", "Fullscreen: Off", "Volume: 100", "Accept", "Quit"};
    // Accept, row 3, is left out because nothing is pending yet. Quit comes last, so the focus
    // rests there for the next check.
    for (int index : {0, 1, 2, 4})
        Script.PointUntil(Row(index), [&rows, index] { return Focused("Menu", rows[index]); }, rows[index]);
    // The greyed Accept leaves the focus where it was.
    Script.MovePointer(Row(3)).Then([] {
        EXPECT_TRUE(Focused("Menu", "Quit"));
        EXPECT_FALSE(Focused("Menu", "Accept"));
    });
    // Round past the maximum and back to 0.
    for (int value = 0; value <= 100; value += 10)
    {
        // The volume starts at 100, so the first click wraps it to 0 and the eleventh brings it
        // back to 100; the click after the loop wraps it again. The item is still looked up by its
        // opening text.
        const std::string shown = "Volume: " + std::to_string(value);
        Script.Click(Row(2)).Wait(1).Then([shown] { EXPECT_EQ(ItemText("Menu", "Volume: 100").Text, shown); });
    }
    Script.Click(Row(2)).Wait(1).Then([] { EXPECT_EQ(ItemText("Menu", "Volume: 100").Text, "Volume: 0"); });
    // With a volume pending, Accept takes the focus.
    Script.PointUntil(Row(3), [] { return Focused("Menu", "Accept"); }, "the focus on Accept");
    Play({&Screen});
}

TEST_F(MenuTestTest, QuitOpensTheConfirmationInPlaceAndCancelComesBack)
{
    Script.Click(Row(4)).Then([] {
        EXPECT_FALSE(MenuOpen("Menu"));
        EXPECT_TRUE(MenuOpen("QuitConfirm"));
        // Height 0 is that of Row(0), so the confirmation opens where the settings menu began.
        const Point at = Named("Menu QuitConfirm item Quit").GetComponent<Components::Transform>(true)->Position;
        EXPECT_EQ(at.x, -25.0f);
        EXPECT_EQ(at.y, 0.0f);
    });
    Script.Click(Row(1)).Then([] { EXPECT_TRUE(MenuOpen("Menu")); });
    // Opens the confirmation again after Cancel and takes Quit this time, which must cut the long
    // wait short.
    Script.Click(Row(4)).Click(Row(0)).Wait(100);
    Play({&Screen});
    EXPECT_FALSE(Script.Finished()) << "Quit ends the game";
}
}
