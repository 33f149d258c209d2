/*
 * Counts a value up in steps and shows it; Apply leaves the settings it is given untouched.
 */
#include "game/menus/Volume.h"

#include <cstdint>

#include "engine/core/Log.h"

namespace VantorEngine::OptionMenuItems
{
Volume::Volume(const std::string& text, unsigned step, unsigned maximum)
    : OptionMenuItem(Code, text, false), Step(step), Maximum(maximum)
{
    UpdateText();
}

void Volume::Select()
{
    // Summed wide, so a huge step cannot wrap round below Maximum.
    const std::uint64_t sum = static_cast<std::uint64_t>(Value) + Step;
    // With Step 30 and Maximum 100, 90 gives 120 and so 0, while a sum of exactly 100 is kept.
    Value = sum > Maximum ? 0 : static_cast<unsigned>(sum);
    Changed = true;
    UpdateText();
}

void Volume::Apply(WindowProperties&)
{
    Log::Line(std::to_string(Value));
}

void Volume::UpdateText()
{
    Text = Label + std::to_string(Value);
}
}
