#pragma once

#include <string>

#include "engine/components/MenuItem.h"

namespace VantorEngine
{
class WindowProperties;

// A settings entry of an options menu: shows Label followed by its value,
// steps the value on every click without applying it (Changed marks it
// pending) and applies it when the menu's Accept entry is clicked. Settings
// entries store nothing; the screens build them afresh from the settings in
// force.
class OptionMenuItem : public MenuItem
{
public:
    // Text and Label both start as text.
    OptionMenuItem(int type, const std::string& text, bool affectsWindow);

    // Writes the value into settings (the window's) or applies it otherwise
    // (the sound buses); clears Changed where the class keeps a value.
    virtual void Apply(WindowProperties& settings) = 0;
    // Shows what the window took after an Accept: a size the display cannot
    // show gives way to one it can, and the entry must not claim otherwise.
    virtual void ShowApplied(const WindowProperties& settings);

    std::string Label;

protected:
    // The game window's stored settings, or the defaults where no window is
    // open (a headless run).
    static WindowProperties WindowSettings();
};
}
