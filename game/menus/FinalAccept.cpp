/*
 * Gathers the values of a whole options menu into one copy of the window's settings and hands that
 * copy to the window once. The order matters: each pending mark is read before it is cleared, and
 * the entries are refreshed only after the window has taken the settings. A menu with no pending
 * window entry still has its values applied, but the window is left alone.
 */
#include "game/menus/FinalAccept.h"

#include "engine/components/Menu.h"
#include "engine/core/Entity.h"
#include "engine/core/State.h"
#include "engine/graphics/Window.h"
#include "engine/graphics/WindowProperties.h"
#include "engine/levelcomponents/Renderer.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::OptionMenuItems
{
namespace
{
OptionMenuItem* AsOption(const std::unique_ptr<MenuItem>& item)
{
    return item->IsOption ? dynamic_cast<OptionMenuItem*>(item.get()) : nullptr;
}
}

FinalAccept::FinalAccept(const std::string& menuName, const std::string& text)
    : OptionMenuItem(Code, text, false), MenuName(menuName)
{
}

void FinalAccept::Select()
{
    State* state = GlobalEngine->GetGameStateManager().GetCurrentState();
    Entity* entity = state ? state->GetEntityByName(MenuName, false) : nullptr;
    const Components::Menu* menu = entity ? entity->GetComponent<Components::Menu>() : nullptr;
    if (!menu)
        return;

    // Every entry writes its value, changed or not, so the window gets the
    // size shown even when only the fullscreen flag changed.
    WindowProperties settings = WindowSettings();
    bool windowChanges = false;
    for (const std::unique_ptr<MenuItem>& item : menu->GetItems())
    {
        OptionMenuItem* option = AsOption(item);
        if (!option)
            continue;
        // Read before Apply, which may clear Changed. A pending sound entry alone leaves this
        // false.
        windowChanges = windowChanges || (option->AffectsWindow && option->Changed);
        option->Apply(settings);
        // Cleared here as well, because not every Apply does so: Volume's leaves the mark set.
        option->Changed = false;
    }

    VantorEngine::Window* window = GlobalEngine->GetWindow();
    if (!windowChanges || !window)
        return;
    window->SetProperties(settings);
    for (const std::unique_ptr<MenuItem>& item : menu->GetItems())
    {
        if (OptionMenuItem* option = AsOption(item))
            option->ShowApplied(window->GetProperties());
    }
    // state cannot be null here, since the menu was found through it.
    if (auto* renderer = state->GetLevelComponent<LevelComponents::Renderer>(ComponentTypes::Renderer))
        renderer->ResizeFramebuffers();
}

void FinalAccept::Apply(WindowProperties&)
{
}
}
