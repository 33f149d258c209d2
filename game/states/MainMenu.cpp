#include "game/states/MainMenu.h"

#include <SDL.h>

#include "engine/modules/Engine.h"

using namespace VantorEngine;

MainMenu::MainMenu()
    : Screen("MainMenu")
{
}

void MainMenu::Initialize()
{
    Subscribe("KeyDown", [](const Event* event) {
        const int key = KeyOf(event);
        if (key == SDLK_RETURN)
            GlobalEngine->GetGameStateManager().SetAction(Modules::NextState);
        else if (key == SDLK_ESCAPE)
            GlobalEngine->GetGameStateManager().SetAction(Modules::Quit);
    });
}
