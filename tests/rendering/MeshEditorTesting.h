#pragma once

// Helpers shared by the mesh editor tests: where a world point lies in the
// window, where the editor writes its meshes, and key presses.

#include <cfloat>
#include <string>

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "engine/math/Point.h"
#include "engine/modules/AssetType.h"
#include "engine/modules/Engine.h"

namespace Testing
{
// Window pixels of a world point through the editor's camera: 2.2 units
// high, centred on (0, 0.05), y counted downward as the GUI counts it.
inline ImVec2 EditorPixelsOf(const VantorEngine::Point& world)
{
    constexpr float PixelsPerUnit = 720.0f / 2.2f;
    return ImVec2(640.0f + world.x * PixelsPerUnit, 360.0f - (world.y - 0.05f) * PixelsPerUnit);
}

inline std::string EditorMeshPath(const std::string& name)
{
    return VantorEngine::GlobalEngine->GetFileSystem().GetPath(VantorEngine::Modules::AssetType::Meshes) + name;
}

inline std::string EditorAnimationPath(const std::string& name)
{
    return VantorEngine::GlobalEngine->GetFileSystem().GetPath(VantorEngine::Modules::AssetType::Animations) + name;
}

// The mouse, Shift and clock the GUI sees, set by the test instead of the
// display: just before each GUI frame starts, a hook puts them in. Other
// tests share the display; its one pointer and its focus are theirs too, and
// a loaded machine would stretch the GUI's real-time clock into key repeats
// and turn two quick clicks into a double click, or not.
class EditorInput
{
public:
    EditorInput()
    {
        ImGuiContextHook hook;
        hook.Type = ImGuiContextHookType_NewFramePre;
        hook.UserData = this;
        hook.Callback = [](ImGuiContext*, ImGuiContextHook* self) {
            static_cast<EditorInput*>(self->UserData)->Feed();
        };
        HookId = ImGui::AddContextHook(ImGui::GetCurrentContext(), &hook);
#if IMGUI_VERSION_NUM >= 18700
        // A press and a move or a key in one frame all count in that frame,
        // as they did before the GUI queued its input.
        ImGui::GetIO().ConfigInputTrickleEventQueue = false;
#endif
    }

    ~EditorInput() { ImGui::RemoveContextHook(ImGui::GetCurrentContext(), HookId); }

    EditorInput(const EditorInput&) = delete;
    EditorInput& operator=(const EditorInput&) = delete;

    // Window pixels, y counted downward.
    ImVec2 Mouse{-FLT_MAX, -FLT_MAX};
    bool ButtonDown = false;
    bool Shift = false;

private:
    void Feed() const
    {
        ImGuiIO& io = ImGui::GetIO();
        io.AppFocusLost = false;
        io.DeltaTime = 1.0f / 60.0f;
#if IMGUI_VERSION_NUM >= 18700
        // Since 1.87 the GUI takes its input from a queue, which it reads
        // after this hook, the SDL binding's real pointer included: queued
        // last, these win.
        io.AddMousePosEvent(Mouse.x, Mouse.y);
        io.AddMouseButtonEvent(0, ButtonDown);
        io.AddKeyEvent(ImGuiMod_Shift, Shift);
        // A focus loss queued by another test's window would otherwise be
        // read after this hook and let go of the button in this frame.
        io.AddFocusEvent(true);
#else
        io.MousePos = Mouse;
        io.MouseDown[0] = ButtonDown;
        io.KeyShift = Shift;
#endif
    }

    ImGuiID HookId = 0;
};

// Holds a key down for one frame: the GUI takes it in the frame of the press
// and the tools see it in the next.
template <typename RunFrame>
void PressEditorKey(SDL_Scancode scancode, RunFrame frame)
{
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP})
    {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
        frame();
    }
}
}
