#pragma once

#include <string>

#include "engine/components/MenuItem.h"

namespace VantorEngine::MenuItems
{
// Item 5: switches from one menu to another.
class ActivateAndDeactivate : public MenuItem
{
public:
    static constexpr int Code = 5;

    // The menu to open comes before the one to close, although the fields
    // (and the stored keys) hold ToDeactivate first.
    ActivateAndDeactivate(const std::string& text, const std::string& toActivate, const std::string& toDeactivate);

    // {"Type": 5, "ActivateAndDeactivate": {"Text", "ToDeactivate", "ToActivate", "Type": 5}}
    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    // Finds both menus first, so a misspelt name changes neither.
    void Select() override;

    std::string ToDeactivate;
    std::string ToActivate;
};
}
