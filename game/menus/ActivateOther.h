#pragma once

#include <string>

#include "engine/components/MenuItem.h"

namespace VantorEngine::MenuItems
{
// Item 4: opens one more menu, leaving the others as they are.
class ActivateOther : public MenuItem
{
public:
    static constexpr int Code = 4;

    ActivateOther(const std::string& text, const std::string& otherMenu);

    // {"Type": 4, "ActivateOther": {"Text", "OtherMenu", "Type": 4}}
    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    // Activates the menu of the entity named OtherMenu, showing or not.
    void Select() override;

    std::string OtherMenu;
};
}
