#pragma once

#include <string>

#include "game/menus/OptionMenuItem.h"

namespace VantorEngine::OptionMenuItems
{
// Item 10: a volume shown as Label + Value, from 100; a click adds Step, and
// a sum beyond Maximum starts again from 0. Accept only prints the value.
class Volume : public OptionMenuItem
{
public:
    static constexpr int Code = 10;

    Volume(const std::string& text, unsigned step, unsigned maximum);

    // Marks the value pending even when it comes back to an earlier one.
    void Select() override;
    void Apply(WindowProperties& settings) override;

    unsigned Value = 100;
    unsigned Step;
    unsigned Maximum;

private:
    void UpdateText();
};
}
