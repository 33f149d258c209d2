#pragma once

#include <string>
#include <vector>

namespace VantorEngine
{
// The table from key names ("Escape", "A", "NumpadEnter") to SDL key codes,
// for the tools and menus that show or accept keys by name. Filled once when
// the engine starts running.
class Keys
{
public:
    // Inserts the 96 names; a name already present keeps its code.
    static void Initialize();

    // The key code of name, or 0 when the name is not in the table.
    static int FromName(const std::string& name);

    // Every name, in the table's iteration order.
    static std::vector<std::string> GetNames();
};
}
