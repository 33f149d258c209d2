/*
 * A click hands the stored name to the game's state manager, which makes the switch.
 */
#include "game/menus/LoadLevel.h"

#include "engine/core/Log.h"
#include "engine/core/Serializer.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::MenuItems
{
LoadLevel::LoadLevel(const std::string& text, const std::string& stateName)
    : MenuItem(Code, text, false), StateName(stateName)
{
}

void LoadLevel::Serialize(Serializer& serializer)
{
    WriteFields(serializer, "LoadLevel", {{"StateName", &StateName}});
}

void LoadLevel::Deserialize(Serializer& serializer)
{
    ReadFields(serializer, "LoadLevel", {{"StateName", &StateName}});
}

void LoadLevel::Select()
{
    // Printed before the switch, so a misspelt name can be seen in the log although the State
    // stays the same.
    Log::Line(StateName);
    GlobalEngine->GetGameStateManager().SetState(StateName);
}
}
