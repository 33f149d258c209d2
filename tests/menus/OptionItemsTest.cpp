/*
 * Exercises the option items, whose clicks change only their own text and Changed flag until a
 * FinalAccept applies them. FinalAccept finds its menu by the name of the owning entity and works
 * through the options in it, remaking the window only when an option that affects the window has
 * changed. The fixture supplies a window, a sound manager and a running State, because options
 * take their starting values from the current settings. Wrap-around, the return to an unchanged
 * value and sizes the screen cannot show are the edge cases.
 */
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/components/Menu.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/graphics/Window.h"
#include "engine/levelcomponents/Renderer.h"
#include "engine/modules/SoundManager.h"
#include "game/menus/FinalAccept.h"
#include "game/menus/Fullscreen.h"
#include "game/menus/Resolution.h"
#include "game/menus/ResolutionList.h"
#include "game/menus/ToggleAudio.h"
#include "game/menus/Volume.h"
#include "tests/support/Stage.h"
#include "tests/support/WindowFixture.h"

using VantorEngine::Entity;
using VantorEngine::OptionMenuItem;
using VantorEngine::Components::Menu;
namespace Options = VantorEngine::OptionMenuItems;

namespace
{
// A 1280x720 window, and a sound manager with the three buses.
class OptionItemsTest : public Testing::WindowFixture
{
protected:
    OptionItemsTest()
    {
        // The bank files are put in place before the sound manager is made, and the manager is
        // handed to the engine before the State runs.
        Folder.WriteFile("sounds/Master Bank.bank", "bus Background\nbus Effects\nbus Menus\n");
        Folder.WriteFile("sounds/Master Bank.strings.bank", "");
        Sound = std::make_unique<VantorEngine::Modules::SoundManager>();
        MakeEngine({&Scene});
        Engine->SoundManager = Sound.get();
        Scene.Run(1);
        Output.Clear();
    }

    ~OptionItemsTest() override
    {
        // The engine holds only a plain pointer. Sound is a member here and is destroyed before
        // the base class that keeps the engine, so the pointer is cleared first.
        Engine->SoundManager = nullptr;
    }

    // What an item should show after one click, and whether it should then count as pending.
    struct Click
    {
        std::string Text;
        bool Changed;
    };

    // Clicks the item once per step and compares what it shows.
    static void ExpectClicks(OptionMenuItem& item, const std::vector<Click>& clicks)
    {
        // The item is not reset between steps, so each row continues from the one before, and its
        // position in the list is part of the expectation.
        for (const Click& click : clicks)
        {
            item.Select();
            EXPECT_EQ(item.Text, click.Text);
            EXPECT_EQ(item.Changed, click.Changed) << click.Text;
        }
    }

    // An empty menu on the entity "OptionsMenu", beside a plain entity
    // "Plain".
    Menu& AddOptionsMenu()
    {
        Scene.AddEntity("Plain");
        Entity* entity = Scene.AddEntity("OptionsMenu");
        entity->AddComponent(std::make_unique<VantorEngine::Components::Transform>(*entity));
        entity->AddComponent(std::make_unique<Menu>(*entity, VantorEngine::Vector(0.0f, -3.0f), false, 1.0f, 1.3f, "",
                                                    "", VantorEngine::Color(), VantorEngine::Color(),
                                                    VantorEngine::Color()));
        // The entity owns the menu, so the reference is good only while the entity keeps that
        // component.
        return *entity->GetComponent<Menu>();
    }

    std::pair<bool, bool> Muted() const
    {
        // The first value is the background bus, shown as Music/Ambience, and the second is the
        // effects bus.
        return Sound->GetGameBusesMuted();
    }

    std::unique_ptr<VantorEngine::Modules::SoundManager> Sound;
    Testing::Stage Scene;
};

TEST_F(OptionItemsTest, ResolutionStepsThroughTheListFromTheWindowsSize)
{
    Options::Resolution resolution("Resolution: ");
    EXPECT_EQ(resolution.Text, "Resolution: 1280x720");
    EXPECT_FALSE(resolution.Changed);
    EXPECT_TRUE(resolution.AffectsWindow);
    // The window's size is the last of three entries, so the first click wraps to the top. The
    // third click returns to the starting size, and Changed becomes false again.
    ExpectClicks(resolution,
                 {{"Resolution: 1920x1080", true}, {"Resolution: 1600x900", true}, {"Resolution: 1280x720", false}});
}

TEST(ResolutionList, ASizeNotInTheListShowsTheFirst)
{
    struct Case
    {
        int Width;
        int Height;
        unsigned Index;
    };
    // Width and height must match in the same entry: 1280x1080 takes its width from one entry and
    // its height from another, and so falls back to index 0, just as 800x600 does.
    const Case cases[] = {{1920, 1080, 0}, {1600, 900, 1}, {1280, 720, 2}, {800, 600, 0}, {1280, 1080, 0}};
    for (const Case& c : cases)
    {
        Options::ResolutionList list;
        list.SetTo(c.Width, c.Height);
        EXPECT_EQ(list.Current, c.Index) << c.Width << "x" << c.Height;
        // SetTo also makes the chosen entry the one that HasChanged compares with, even when the
        // size was not found.
        EXPECT_FALSE(list.HasChanged());
        // From index 2 the next is (2 + 1) % 3 = 0, so the last entry leads back to the first.
        EXPECT_EQ(list.NextResolution(), list.Entries[(c.Index + 1) % 3]);
        EXPECT_TRUE(list.HasChanged());
    }
}

TEST_F(OptionItemsTest, VolumeStepsUpAndStartsAgainBeyondItsMaximum)
{
    // The numbers are the step and the maximum. At 100 another 10 would pass the maximum, so the
    // click starts again at 0.
    Options::Volume volume("Volume: ", 10, 100);
    EXPECT_EQ(volume.Text, "Volume: 100");
    ExpectClicks(volume, {{"Volume: 0", true}, {"Volume: 10", true}, {"Volume: 20", true}});
    // Eight steps of 10 lead from 20 back to 100.
    for (int i = 0; i < 8; ++i)
        volume.Select();
    EXPECT_EQ(volume.Text, "Volume: 100");
    // Volume differs here from Resolution and Fullscreen: returning to the starting value does not
    // clear Changed.
    EXPECT_TRUE(volume.Changed) << "back at the start, yet pending";
    ExpectClicks(volume, {{"Volume: 0", true}});

    Options::Volume low("Volume: ", 10, 50);
    ExpectClicks(low, {{"Volume: 0", true}});
    // Added in 32 bits to a value above zero, a step of 4294967295 wraps round to one less than
    // that value, for example 100 to 99, which is not above the maximum. The click must still give
    // 0.
    Options::Volume huge("Volume: ", 4294967295u, 4294967295u);
    ExpectClicks(huge, {{"Volume: 0", true}});
}

TEST_F(OptionItemsTest, FullscreenTurnsOver)
{
    Options::Fullscreen fullscreen("Fullscreen: ");
    EXPECT_EQ(fullscreen.Text, "Fullscreen: Off");
    // The second click restores the starting state, so nothing is pending any more.
    ExpectClicks(fullscreen, {{"Fullscreen: On", true}, {"Fullscreen: Off", false}});
}

TEST_F(OptionItemsTest, ToggleAudioCyclesTheMutesThatAcceptApplies)
{
    Menu& menu = AddOptionsMenu();
    menu.AddItem(std::make_unique<Options::ToggleAudio>("Muted: "));
    // FinalAccept belongs to the same menu that it searches for by name, so it also meets itself
    // among the items.
    menu.AddItem(std::make_unique<Options::FinalAccept>("OptionsMenu", "Accept"));
    VantorEngine::MenuItem& audio = *menu.GetItems()[0];
    VantorEngine::MenuItem& accept = *menu.GetItems()[1];

    struct Step
    {
        const char* Text;
        std::pair<bool, bool> Muted;
    };
    const Step steps[] = {
        {"Muted: Music/Ambience", {true, false}}, {"Muted: All Audio", {true, true}}, {"Muted: None", {false, false}}};
    EXPECT_EQ(audio.Text, "Muted: None");
    // Holds the mutes applied by the previous round, which must still be in force after the next
    // click on the audio item.
    std::pair<bool, bool> before(false, false);
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.Text);
        audio.Select();
        EXPECT_EQ(audio.Text, step.Text);
        EXPECT_TRUE(audio.Changed);
        EXPECT_EQ(Muted(), before) << "nothing changes before Accept";
        accept.Select();
        EXPECT_FALSE(audio.Changed);
        EXPECT_EQ(Muted(), step.Muted);
        before = step.Muted;
    }

    // A newly made item takes its text from the current mutes, not from a fixed default.
    Sound->MuteBackground();
    EXPECT_EQ(Options::ToggleAudio("Muted: ").Text, "Muted: Music/Ambience");
    Sound->UnmuteAll();
    Sound->MuteEffects();
    // Effects muted alone matches none of the three choices, so the item shows None although one
    // bus is muted.
    EXPECT_EQ(Options::ToggleAudio("Muted: ").Text, "Muted: None");
}

TEST_F(OptionItemsTest, AcceptAppliesEveryOptionAndRemakesTheWindowOnlyForAWindowChange)
{
    Scene.AddLevelComponent(std::make_unique<VantorEngine::LevelComponents::Renderer>(Scene));
    Menu& menu = AddOptionsMenu();
    menu.AddItem(std::make_unique<Options::Resolution>("Resolution: "));
    menu.AddItem(std::make_unique<Options::Fullscreen>("Fullscreen: "));
    menu.AddItem(std::make_unique<Options::Volume>("Volume: ", 10, 100));
    menu.AddItem(std::make_unique<Options::FinalAccept>("OptionsMenu", "Accept"));
    const std::vector<std::unique_ptr<VantorEngine::MenuItem>>& items = menu.GetItems();
    Output.Clear();

    // The SDL window ID tells whether the window is still the same one; a window created later
    // gets a different ID.
    const Uint32 window = SDL_GetWindowID(GameWindow->GetSDLWindow());
    items[2]->Select();
    items[3]->Select();
    EXPECT_EQ(Output.Lines(), std::vector<std::string>{"0"});
    EXPECT_EQ(GameWindow->GetXResolution(), 1280);
    EXPECT_EQ(SDL_GetWindowID(GameWindow->GetSDLWindow()), window) << "a volume change keeps the window";
    EXPECT_FALSE(items[2]->Changed);

    Output.Clear();
    const Uint32 firstWindow = SDL_GetWindowID(GameWindow->GetSDLWindow());
    // Two clicks go from 1280x720 past 1920x1080 to 1600x900. Nothing reaches the window until
    // item 3, Accept, is selected.
    items[0]->Select();
    items[0]->Select();
    EXPECT_EQ(items[0]->Text, "Resolution: 1600x900");
    items[3]->Select();
    EXPECT_TRUE(Output.Contains("0"));
    EXPECT_NE(SDL_GetWindowID(GameWindow->GetSDLWindow()), firstWindow) << "the window is made anew";
    // The 1280x720 screen cannot show 1600x900: the window takes a size it
    // can show, keeps it for the next start, and the entry shows it.
    EXPECT_EQ(GameWindow->GetXResolution(), 1280);
    EXPECT_EQ(GameWindow->GetYResolution(), 720);
    EXPECT_EQ(GameWindow->GetProperties().XResolution, 1280);
    EXPECT_EQ(GameWindow->GetProperties().YResolution, 720);
    EXPECT_EQ(items[0]->Text, "Resolution: 1280x720");
    EXPECT_FALSE(GameWindow->GetFullscreen());
    // The pending flag is cleared even for the resolution, although the size applied is not the
    // one chosen.
    for (const auto& item : items)
        EXPECT_FALSE(item->Changed) << item->Text;

    // Accept greys out again; clicking round to the applied size pends nothing.
    items[0]->Select();
    // With three entries, the third click comes back to 1280x720, which is now the size that
    // counts as unchanged.
    items[0]->Select();
    items[0]->Select();
    EXPECT_FALSE(items[0]->Changed);
}

TEST_F(OptionItemsTest, AcceptWithoutItsMenuDoesNothing)
{
    Menu& menu = AddOptionsMenu();
    menu.AddItem(std::make_unique<Options::Volume>("Volume: ", 10, 100));
    menu.GetItems()[0]->Select();
    Output.Clear();
    // No entity is called Elsewhere, and Plain has no Menu. Neither case may throw, unlike the
    // items that switch menus, which report a missing entity or component.
    Options::FinalAccept("Elsewhere", "Accept").Select();
    Options::FinalAccept("Plain", "Accept").Select();
    EXPECT_TRUE(Output.Lines().empty());
    // The volume clicked earlier is still pending, which shows that Accept did not reach for
    // another menu.
    EXPECT_TRUE(menu.GetItems()[0]->Changed);
}
}
