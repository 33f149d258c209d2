/*
 * Puts a ResolutionList behind a menu entry: clicks move the size shown, and Apply copies it into
 * the settings.
 */
#include "game/menus/Resolution.h"

#include "engine/graphics/WindowProperties.h"

namespace VantorEngine::OptionMenuItems
{
Resolution::Resolution(const std::string& text) : OptionMenuItem(Code, text, true)
{
    // Sets the size shown, the size applied and the text together, so nothing is pending at the
    // start.
    ShowApplied(WindowSettings());
}

void Resolution::Select()
{
    Resolutions.Next();
    UpdateText();
    // Compared, not just set: with three sizes, the third click is back at the applied one and
    // clears the mark.
    Changed = Resolutions.HasChanged();
}

void Resolution::Apply(WindowProperties& settings)
{
    const ResolutionList::Size size = Resolutions.GetCurrent();
    settings.XResolution = size.first;
    settings.YResolution = size.second;
    Resolutions.Accept();
    Changed = false;
}

void Resolution::ShowApplied(const WindowProperties& settings)
{
    Resolutions.SetTo(settings.XResolution, settings.YResolution);
    UpdateText();
}

void Resolution::UpdateText()
{
    const ResolutionList::Size size = Resolutions.GetCurrent();
    Text = Label + std::to_string(size.first) + "x" + std::to_string(size.second);
}
}
