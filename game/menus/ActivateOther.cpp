/*
 * A click looks the named menu up in the State current at that moment, so a wrong name is noticed
 * on the click and not when the item is built or read.
 */
#include "game/menus/ActivateOther.h"

#include "engine/components/Menu.h"
#include "engine/core/Serializer.h"
#include "game/menus/MenuLookup.h"

namespace VantorEngine::MenuItems
{
ActivateOther::ActivateOther(const std::string& text, const std::string& otherMenu)
    : MenuItem(Code, text, false), OtherMenu(otherMenu)
{
}

void ActivateOther::Serialize(Serializer& serializer)
{
    WriteFields(serializer, "ActivateOther", {{"OtherMenu", &OtherMenu}});
}

void ActivateOther::Deserialize(Serializer& serializer)
{
    ReadFields(serializer, "ActivateOther", {{"OtherMenu", &OtherMenu}});
}

void ActivateOther::Select()
{
    FindMenu(OtherMenu).Activate();
}
}
