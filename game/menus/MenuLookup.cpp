/*
 * Turns entity names into components of the current State, looking them up afresh on each call and
 * keeping no reference between clicks.
 */
#include "game/menus/MenuLookup.h"

#include "engine/components/Menu.h"
#include "engine/components/Sprite.h"
#include "engine/core/Entity.h"
#include "engine/core/State.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::MenuItems
{
namespace
{
template <typename T> T& FindComponent(const std::string& entityName)
{
    State* state = GlobalEngine->GetGameStateManager().GetCurrentState();
    // The true arguments ask for an exception instead of null, which is why neither result is
    // checked.
    return *state->GetEntityByName(entityName, true)->GetComponent<T>(true);
}
}

Components::Menu& FindMenu(const std::string& entityName)
{
    return FindComponent<Components::Menu>(entityName);
}

Components::Sprite& FindSprite(const std::string& entityName)
{
    return FindComponent<Components::Sprite>(entityName);
}

void SwitchMenus(const std::string& toActivate, const std::string& toDeactivate)
{
    Components::Menu& activated = FindMenu(toActivate);
    Components::Menu& deactivated = FindMenu(toDeactivate);
    // Closing comes first, so one name given for both ends with the menu open.
    deactivated.Deactivate();
    activated.Activate();
}
}
