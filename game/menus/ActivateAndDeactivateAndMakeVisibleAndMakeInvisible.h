#pragma once

#include <string>

#include "engine/components/MenuItem.h"

namespace VantorEngine::MenuItems
{
// Item 14: switches menus and swaps one picture for another. Stores nothing:
// a saved menu holds an empty element in its place.
class ActivateAndDeactivateAndMakeVisibleAndMakeInvisible : public MenuItem
{
public:
    static constexpr int Code = 14;

    // The menu to open comes before the one to close, although the fields
    // (and the stored keys) hold ToDeactivate first.
    ActivateAndDeactivateAndMakeVisibleAndMakeInvisible(const std::string& text, const std::string& toActivate,
                                                        const std::string& toDeactivate,
                                                        const std::string& toMakeVisible,
                                                        const std::string& toMakeInvisible);

    // The pictures change only when both are found.
    void Select() override;

    std::string ToDeactivate;
    std::string ToActivate;
    std::string ToMakeVisible;
    std::string ToMakeInvisible;
};
}
