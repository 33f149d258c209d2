#include "game/states/HowToPlay.h"

#include "engine/modules/Engine.h"

using namespace VantorEngine;

HowToPlay::HowToPlay()
    : Screen("HowToPlay")
{
}

void HowToPlay::Initialize()
{
    Subscribe("KeyDown", [](const Event*) { GlobalEngine->GetGameStateManager().SetState("MainMenu"); });
}
