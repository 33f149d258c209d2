#pragma once

#include <string>

namespace VantorEngine::Components
{
class Menu;
class Sprite;
}

// The lookups the action items share. Each asks the current State (the pause
// screen while it runs) for the first entity of a name; a missing entity
// throws EntityNotFoundException, an entity without the component throws
// EntityException, and nothing in the menus catches either: a misspelt name
// in the game's data ends the game with the message.
namespace VantorEngine::MenuItems
{
Components::Menu& FindMenu(const std::string& entityName);
Components::Sprite& FindSprite(const std::string& entityName);

// Finds both menus before it changes either, then deactivates one and
// activates the other. The same name for both rebuilds that menu.
void SwitchMenus(const std::string& toActivate, const std::string& toDeactivate);
}
