/*
 * A menu item that switches between two named menus, then shows one sprite and hides another.
 */
#include "game/menus/ActivateAndDeactivateAndMakeVisibleAndMakeInvisible.h"

#include "engine/components/Sprite.h"
#include "game/menus/MenuLookup.h"

namespace VantorEngine::MenuItems
{
ActivateAndDeactivateAndMakeVisibleAndMakeInvisible::ActivateAndDeactivateAndMakeVisibleAndMakeInvisible(
    const std::string& text, const std::string& toActivate, const std::string& toDeactivate,
    const std::string& toMakeVisible, const std::string& toMakeInvisible)
    : MenuItem(Code, text, false), ToDeactivate(toDeactivate), ToActivate(toActivate), ToMakeVisible(toMakeVisible),
      ToMakeInvisible(toMakeInvisible)
{
}

void ActivateAndDeactivateAndMakeVisibleAndMakeInvisible::Select()
{
    SwitchMenus(ToActivate, ToDeactivate);
    // Both sprites are found before either changes, so a missing one leaves both as they were,
    // though the menus have switched. If both names lead to one sprite, it ends hidden.
    Components::Sprite& shown = FindSprite(ToMakeVisible);
    Components::Sprite& hidden = FindSprite(ToMakeInvisible);
    shown.Visible = true;
    hidden.Visible = false;
}
}
