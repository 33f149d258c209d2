#include "game/states/PauseMenu.h"

#include <SDL.h>

#include "engine/modules/Engine.h"

using namespace VantorEngine;

PauseMenu::PauseMenu()
    : Screen("PauseMenu")
{
}

void PauseMenu::Initialize()
{
    SetCursorVisible(true);
    Subscribe("KeyDown", [](const Event* event) {
        if (KeyOf(event) == SDLK_ESCAPE)
            GlobalEngine->GetGameStateManager().SetAction(Modules::Continue);
    });
}

void PauseMenu::Deinitialize()
{
    Screen::Deinitialize();
    SetCursorVisible(false);
}
