#pragma once

#include <string>

#include "game/menus/OptionMenuItem.h"
#include "game/menus/ResolutionList.h"

namespace VantorEngine::OptionMenuItems
{
// Item 9: the window size, shown as Label + "1920x1080"; a click steps to
// the next size of the list.
class Resolution : public OptionMenuItem
{
public:
    static constexpr int Code = 9;

    // Starts at the window's stored size (the first size when that is not
    // in the list).
    explicit Resolution(const std::string& text);

    void Select() override;
    // Writes the size shown into settings.
    void Apply(WindowProperties& settings) override;
    // Shows the size the window took, as both shown and applied.
    void ShowApplied(const WindowProperties& settings) override;

    ResolutionList Resolutions;

private:
    void UpdateText();
};
}
