/*
 * A menu item that opens one named menu and closes another when selected, and stores both names
 * under its own key.
 */
#include "game/menus/ActivateAndDeactivate.h"

#include "engine/core/Serializer.h"
#include "game/menus/MenuLookup.h"

namespace VantorEngine::MenuItems
{
ActivateAndDeactivate::ActivateAndDeactivate(const std::string& text, const std::string& toActivate,
                                             const std::string& toDeactivate)
    : MenuItem(Code, text, false), ToDeactivate(toDeactivate), ToActivate(toActivate)
{
}

void ActivateAndDeactivate::Serialize(Serializer& serializer)
{
    WriteFields(serializer, "ActivateAndDeactivate", {{"ToDeactivate", &ToDeactivate}, {"ToActivate", &ToActivate}});
}

void ActivateAndDeactivate::Deserialize(Serializer& serializer)
{
    // The keys must match those in Serialize, or saved names are not found again.
    ReadFields(serializer, "ActivateAndDeactivate", {{"ToDeactivate", &ToDeactivate}, {"ToActivate", &ToActivate}});
}

void ActivateAndDeactivate::Select()
{
    // Both arguments are strings, so swapping them would still compile.
    SwitchMenus(ToActivate, ToDeactivate);
}
}
