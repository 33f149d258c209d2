#pragma once

#include <string>

#include "engine/components/MenuItem.h"

namespace VantorEngine::MenuItems
{
// Item 8: switches menus and hides a picture.
class ActivateAndDeactivateAndMakeInvisible : public MenuItem
{
public:
    static constexpr int Code = 8;

    // The menu to open comes before the one to close, although the fields
    // (and the stored keys) hold ToDeactivate first.
    ActivateAndDeactivateAndMakeInvisible(const std::string& text, const std::string& toActivate,
                                          const std::string& toDeactivate, const std::string& toMakeInvisible);

    // {"Type": 8, "ActivateAndDeactivateAndMakeInvisible": {"Text", "ToDeactivate", "ToActivate", "ToMakeInvisible",
    // "Type": 8}}
    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    // The menus switch before the sprite is looked up, so a missing sprite
    // throws with the switch done.
    void Select() override;

    std::string ToDeactivate;
    std::string ToActivate;
    std::string ToMakeInvisible;
};
}
