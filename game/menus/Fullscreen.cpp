/*
 * Keeps the flag shown apart from the one last applied, so a second click before an Accept leaves
 * nothing pending.
 */
#include "game/menus/Fullscreen.h"

#include "engine/graphics/WindowProperties.h"

namespace VantorEngine::OptionMenuItems
{
Fullscreen::Fullscreen(const std::string& text) : OptionMenuItem(Code, text, true)
{
    Current = Applied = WindowSettings().Fullscreen;
    UpdateText();
}

void Fullscreen::Select()
{
    Current = !Current;
    UpdateText();
    Changed = Current != Applied;
}

void Fullscreen::Apply(WindowProperties& settings)
{
    settings.Fullscreen = Current;
    Applied = Current;
    Changed = false;
}

void Fullscreen::UpdateText()
{
    // Built from Label each time, so the former value does not stay in the text.
    Text = Label + (Current ? "On" : "Off");
}
}
