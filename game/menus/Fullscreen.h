#pragma once

#include <string>

#include "game/menus/OptionMenuItem.h"

namespace VantorEngine::OptionMenuItems
{
// Item 12: the fullscreen flag, shown as Label + "On" or "Off"; a click
// turns it over.
class Fullscreen : public OptionMenuItem
{
public:
    static constexpr int Code = 12;

    // Starts at the window's stored flag.
    explicit Fullscreen(const std::string& text);

    void Select() override;
    void Apply(WindowProperties& settings) override;

    bool Current;
    bool Applied;

private:
    void UpdateText();
};
}
