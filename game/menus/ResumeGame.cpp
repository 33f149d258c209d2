/*
 * A click leaves the Continue action with the state manager; the item does not touch the paused
 * level itself and has no field of its own to store.
 */
#include "game/menus/ResumeGame.h"

#include "engine/core/Serializer.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::MenuItems
{
ResumeGame::ResumeGame(const std::string& text) : MenuItem(Code, text, false)
{
}

void ResumeGame::Serialize(Serializer& serializer)
{
    WriteFields(serializer, "ResumeGame", {});
}

void ResumeGame::Deserialize(Serializer& serializer)
{
    ReadFields(serializer, "ResumeGame", {});
}

void ResumeGame::Select()
{
    GlobalEngine->GetGameStateManager().SetAction(Modules::Continue);
}
}
