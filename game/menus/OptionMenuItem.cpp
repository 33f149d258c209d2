/*
 * Gives the settings entries their fixed Label and a common way to read the window's settings.
 */
#include "game/menus/OptionMenuItem.h"

#include "engine/graphics/Window.h"
#include "engine/graphics/WindowProperties.h"
#include "engine/modules/Engine.h"

namespace VantorEngine
{
OptionMenuItem::OptionMenuItem(int type, const std::string& text, bool affectsWindow)
    : MenuItem(type, text, true), Label(text)
{
    AffectsWindow = affectsWindow;
}

// Does nothing unless overridden, as Resolution does.
void OptionMenuItem::ShowApplied(const WindowProperties&)
{
}

// Returned as a copy, so changes to it reach the window only through SetProperties.
WindowProperties OptionMenuItem::WindowSettings()
{
    VantorEngine::Window* window = GlobalEngine->GetWindow();
    return window ? window->GetProperties() : WindowProperties();
}
}
