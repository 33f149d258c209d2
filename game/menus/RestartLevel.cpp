/*
 * A click leaves the Restart action with the state manager and rebuilds nothing itself.
 */
#include "game/menus/RestartLevel.h"

#include "engine/modules/Engine.h"

namespace VantorEngine::MenuItems
{
RestartLevel::RestartLevel(const std::string& text) : MenuItem(Code, text, false)
{
}

void RestartLevel::Select()
{
    GlobalEngine->GetGameStateManager().SetAction(Modules::Restart);
}
}
