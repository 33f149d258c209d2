#include "game/states/OrlmarkLogo.h"

#include "engine/modules/Engine.h"

using namespace VantorEngine;

OrlmarkLogo::OrlmarkLogo()
    : Screen("OrlmarkLogo")
{
}

void OrlmarkLogo::Initialize()
{
    Shown = 0.0;
    const auto leave = [](const Event*) { GlobalEngine->GetGameStateManager().SetAction(Modules::NextState); };
    Subscribe("MouseButtonDown", leave);
    Subscribe("KeyDown", leave);
}

void OrlmarkLogo::Update()
{
    Screen::Update();
    Shown += GlobalEngine->GetFrameRateController().GetUnscaledDt();
    if (Shown >= ShowSeconds)
        GlobalEngine->GetGameStateManager().SetAction(Modules::NextState);
}
