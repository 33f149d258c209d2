#pragma once

#include <memory>

#include "engine/components/MenuItem.h"

namespace VantorEngine::MenuItems
{
// The game's item factory for menus read from files, which it registers with
// Components::Menu::RegisterItemFactory at start-up: a new item of the class
// of code, every text empty, for the items that store themselves (codes 1 to
// 8); null for any other code.
std::unique_ptr<MenuItem> CreateEmptyItem(unsigned code);
}
