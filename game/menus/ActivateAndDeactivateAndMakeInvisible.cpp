/*
 * A menu item that switches between two named menus and then hides a named sprite. The three names
 * are plain strings, stored and read back under the same keys, and are looked up only when the
 * item is selected.
 */
#include "game/menus/ActivateAndDeactivateAndMakeInvisible.h"

#include "engine/components/Sprite.h"
#include "engine/core/Serializer.h"
#include "game/menus/MenuLookup.h"

namespace VantorEngine::MenuItems
{
// Four strings in a row: the compiler does not notice two arguments in the wrong order.
ActivateAndDeactivateAndMakeInvisible::ActivateAndDeactivateAndMakeInvisible(const std::string& text,
                                                                             const std::string& toActivate,
                                                                             const std::string& toDeactivate,
                                                                             const std::string& toMakeInvisible)
    : MenuItem(Code, text, false), ToDeactivate(toDeactivate), ToActivate(toActivate), ToMakeInvisible(toMakeInvisible)
{
}

void ActivateAndDeactivateAndMakeInvisible::Serialize(Serializer& serializer)
{
    WriteFields(serializer, "ActivateAndDeactivateAndMakeInvisible",
                {{"ToDeactivate", &ToDeactivate}, {"ToActivate", &ToActivate}, {"ToMakeInvisible", &ToMakeInvisible}});
}

void ActivateAndDeactivateAndMakeInvisible::Deserialize(Serializer& serializer)
{
    // ReadFields gets the members' addresses, and the keys must stay the same as in Serialize.
    ReadFields(serializer, "ActivateAndDeactivateAndMakeInvisible",
               {{"ToDeactivate", &ToDeactivate}, {"ToActivate", &ToActivate}, {"ToMakeInvisible", &ToMakeInvisible}});
}

void ActivateAndDeactivateAndMakeInvisible::Select()
{
    SwitchMenus(ToActivate, ToDeactivate);
    // Only sets the flag, so selecting the item again leaves the sprite hidden.
    FindSprite(ToMakeInvisible).Visible = false;
}
}
