/*
 * Builds its screen from the shared scenery and runs a frame of its own: input first, then the
 * updates, then the picture.
 */
#include "game/states/Credits.h"

#include <memory>

#include "engine/core/Log.h"
#include "game/menus/LoadLevel.h"
#include "game/states/ScreenScenery.h"

using namespace VantorEngine;

Credits::Credits()
    : Screen("Credits")
{
}

void Credits::Initialize()
{
    Screen::Initialize();
    // Shared by the wisp and the menu, so moving it moves both.
    const Point place(-40.0f, -20.0f);
    ScreenScenery scenery(*this);
    scenery.NightBackdrop();
    // The scene gives the background no sound emitter to play MusicName with.
    Log::Line("no menu sound");
    scenery.SeatedFox();
    scenery.Wisp(place);
    scenery.AddPicture("CreditsPic", Point(0.0f, 0.0f), 30.0f, "Credits.png");
    // Created open, as its one item is the way back to the title screen.
    scenery.Menu("Menu", place, ScreenScenery::MenuStart::Open,
                 std::make_unique<MenuItems::LoadLevel>("Main Menu", "MainMenu"));
}

void Credits::Update()
{
    PollInput();
    UpdateAll();
    Present();
}
