/*
 * A menu item that switches between two named menus and then shows a named sprite. It keeps names
 * rather than pointers, so the menus and the sprite are looked up at the moment of selection.
 */
#include "game/menus/ActivateAndDeactivateAndMakeVisible.h"

#include "engine/components/Sprite.h"
#include "engine/core/Serializer.h"
#include "game/menus/MenuLookup.h"

namespace VantorEngine::MenuItems
{
// The initialisers follow the order of the fields, not that of the parameters.
ActivateAndDeactivateAndMakeVisible::ActivateAndDeactivateAndMakeVisible(const std::string& text,
                                                                         const std::string& toActivate,
                                                                         const std::string& toDeactivate,
                                                                         const std::string& toMakeVisible)
    : MenuItem(Code, text, false), ToDeactivate(toDeactivate), ToActivate(toActivate), ToMakeVisible(toMakeVisible)
{
}

void ActivateAndDeactivateAndMakeVisible::Serialize(Serializer& serializer)
{
    WriteFields(serializer, "ActivateAndDeactivateAndMakeVisible",
                {{"ToDeactivate", &ToDeactivate}, {"ToActivate", &ToActivate}, {"ToMakeVisible", &ToMakeVisible}});
}

void ActivateAndDeactivateAndMakeVisible::Deserialize(Serializer& serializer)
{
    // The list must name the same keys as the one in Serialize, or a saved item does not get its
    // names back.
    ReadFields(serializer, "ActivateAndDeactivateAndMakeVisible",
               {{"ToDeactivate", &ToDeactivate}, {"ToActivate", &ToActivate}, {"ToMakeVisible", &ToMakeVisible}});
}

void ActivateAndDeactivateAndMakeVisible::Select()
{
    SwitchMenus(ToActivate, ToDeactivate);
    // Sets the flag rather than toggling it, so a second selection changes nothing here.
    FindSprite(ToMakeVisible).Visible = true;
}
}
