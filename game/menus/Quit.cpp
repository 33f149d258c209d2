/*
 * A click leaves the Quit action with the state manager and returns; with no field of its own, the
 * item passes empty lists.
 */
#include "game/menus/Quit.h"

#include "engine/core/Serializer.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::MenuItems
{
Quit::Quit(const std::string& text) : MenuItem(Code, text, false)
{
}

void Quit::Serialize(Serializer& serializer)
{
    WriteFields(serializer, "Quit", {});
}

void Quit::Deserialize(Serializer& serializer)
{
    ReadFields(serializer, "Quit", {});
}

void Quit::Select()
{
    GlobalEngine->GetGameStateManager().SetAction(Modules::Quit);
}
}
