/*
 * Builds the pause scene as a hub: the main menu opens one sub-menu at a time, and each sub-menu
 * has an item that leads back to it. The links are entity names, shared between the items, the
 * menus and the two pictures. Leaving the screen happens through the items that resume, restart,
 * load or quit, or through the Escape listener. Initialize and Deinitialize form a pair around the
 * cursor, shown by the one and hidden by the other.
 */
#include "game/states/PauseMenu.h"

#include <memory>

#include <SDL.h>

#include "engine/modules/Engine.h"
#include "engine/modules/Input.h"
#include "game/menus/ActivateAndDeactivate.h"
#include "game/menus/ActivateAndDeactivateAndMakeInvisible.h"
#include "game/menus/ActivateAndDeactivateAndMakeVisible.h"
#include "game/menus/LoadLevel.h"
#include "game/menus/Quit.h"
#include "game/menus/RestartLevel.h"
#include "game/menus/ResumeGame.h"
#include "game/states/ScreenScenery.h"

using namespace VantorEngine;

PauseMenu::PauseMenu()
    : Screen("PauseMenu")
{
}

void PauseMenu::Initialize()
{
    // The base Initialize is not called, since all it does is set the time scale to 1, which would
    // end the paused level's slow motion.
    SetCursorVisible(true);
    ScreenScenery scenery(*this);
    scenery.NightBackdrop();
    scenery.SeatedFox();
    scenery.Wisp(ScreenScenery::MenuPosition);
    // Both pictures start hidden and are shown by the item that opens their menu; the names must
    // match those in AddMenus.
    scenery.AddPicture("CreditsPic", Point(0.0f, 0.0f), 30.0f, "Credits.png", false);
    scenery.AddPicture("HowToPlayPic", Point(0.0f, 0.0f), 30.0f, "HowToPlay.png", false);
    AddMenus(scenery);
    Subscribe("KeyDown", [this](const Event* event) { OnKeyDown(event); });
}

void PauseMenu::AddMenus(ScreenScenery& scenery)
{
    using namespace MenuItems;
    using Start = ScreenScenery::MenuStart;
    const Point& below = ScreenScenery::SubMenuPosition;
    // Entries that would lose progress, such as restart, main menu and quit, open a confirmation
    // first, while resume acts directly.
    scenery.Menu("Menu", ScreenScenery::MenuPosition, Start::Open, std::make_unique<ResumeGame>("Resume Game"),
                 std::make_unique<ActivateAndDeactivate>("Restart Level", "RestartConfirm", "Menu"),
                 std::make_unique<ActivateAndDeactivateAndMakeVisible>("How To Play", "HowToPlayMenu", "Menu",
                                                                       "HowToPlayPic"),
                 std::make_unique<ActivateAndDeactivate>("Options", "OptionsMenu", "Menu"),
                 std::make_unique<ActivateAndDeactivateAndMakeVisible>("Credits", "CreditsMenu", "Menu", "CreditsPic"),
                 std::make_unique<ActivateAndDeactivate>("Main Menu", "MainMenuConfirm", "Menu"),
                 std::make_unique<ActivateAndDeactivate>("Quit Game", "QuitConfirm", "Menu"));
    scenery.OptionsMenu();
    scenery.Menu("RestartConfirm", below, Start::Closed, std::make_unique<RestartLevel>("Restart Level"),
                 std::make_unique<ActivateAndDeactivate>("Cancel", "Menu", "RestartConfirm"));
    scenery.Menu("QuitConfirm", below, Start::Closed, std::make_unique<Quit>("Quit Game"),
                 std::make_unique<ActivateAndDeactivate>("Cancel", "Menu", "QuitConfirm"));
    // Back names the picture as well as the menus, since closing the menu alone would leave the
    // picture over the scene.
    scenery.Menu("CreditsMenu", below, Start::Closed,
                 std::make_unique<ActivateAndDeactivateAndMakeInvisible>("Back", "Menu", "CreditsMenu", "CreditsPic"));
    scenery.Menu("HowToPlayMenu", below, Start::Closed,
                 std::make_unique<ActivateAndDeactivateAndMakeInvisible>("Back", "Menu", "HowToPlayMenu",
                                                                         "HowToPlayPic"));
    scenery.Menu("MainMenuConfirm", below, Start::Closed, std::make_unique<LoadLevel>("Main Menu", "MainMenu"),
                 std::make_unique<ActivateAndDeactivate>("Cancel", "Menu", "MainMenuConfirm"));
}

void PauseMenu::OnKeyDown(const Event* event)
{
    // KeyOf requires a keyboard event, which holds because this listener is attached to "KeyDown"
    // only.
    if (KeyOf(event) == SDLK_ESCAPE)
        GlobalEngine->GetGameStateManager().SetAction(Modules::Continue);
}

void PauseMenu::Deinitialize()
{
    // The base class detaches the key listener and deletes the scene; an override that left this
    // call out would keep both.
    Screen::Deinitialize();
    SetCursorVisible(false);
}
