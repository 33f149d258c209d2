#pragma once

#include <string>

#include "engine/components/MenuItem.h"

namespace VantorEngine::MenuItems
{
// Item 7: switches menus and shows a picture (the controls, say).
class ActivateAndDeactivateAndMakeVisible : public MenuItem
{
public:
    static constexpr int Code = 7;

    // The menu to open comes before the one to close, although the fields
    // (and the stored keys) hold ToDeactivate first.
    ActivateAndDeactivateAndMakeVisible(const std::string& text, const std::string& toActivate,
                                        const std::string& toDeactivate, const std::string& toMakeVisible);

    // {"Type": 7, "ActivateAndDeactivateAndMakeVisible": {"Text", "ToDeactivate", "ToActivate", "ToMakeVisible",
    // "Type": 7}}
    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    // The menus switch before the sprite is looked up, so a missing sprite
    // throws with the switch done.
    void Select() override;

    std::string ToDeactivate;
    std::string ToActivate;
    std::string ToMakeVisible;
};
}
