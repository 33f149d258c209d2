/*
 * A click only leaves an action with the state manager; the field lists are empty because the item
 * has no field of its own to store.
 */
#include "game/menus/NextLevel.h"

#include "engine/core/Serializer.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::MenuItems
{
NextLevel::NextLevel(const std::string& text) : MenuItem(Code, text, false)
{
}

void NextLevel::Serialize(Serializer& serializer)
{
    WriteFields(serializer, "NextLevel", {});
}

void NextLevel::Deserialize(Serializer& serializer)
{
    ReadFields(serializer, "NextLevel", {});
}

void NextLevel::Select()
{
    GlobalEngine->GetGameStateManager().SetAction(Modules::NextState);
}
}
