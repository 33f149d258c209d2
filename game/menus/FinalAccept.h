#pragma once

#include <string>

#include "game/menus/OptionMenuItem.h"

namespace VantorEngine::OptionMenuItems
{
// Item 11: the Accept entry of an options menu. A click applies every
// settings entry of the menu on the entity MenuName (its own menu) and, when
// a pending entry changes the window, re-creates the window with the new
// settings. The menu greys the entry while nothing is pending.
class FinalAccept : public OptionMenuItem
{
public:
    static constexpr int Code = 11;

    // The menu's entity name comes first, the shown text second.
    FinalAccept(const std::string& menuName, const std::string& text);

    // Nothing when no entity of the current State is named MenuName or it
    // has no menu.
    void Select() override;
    // Accept itself has nothing to apply.
    void Apply(WindowProperties& settings) override;

    std::string MenuName;
};
}
