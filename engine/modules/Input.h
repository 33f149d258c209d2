#pragma once

#include <vector>

#include <SDL.h>

namespace VantorEngine
{
class Window;

// Shows or hides the mouse cursor; levels hide it while they run.
void SetCursorVisible(bool visible);
void ToggleCursorVisible();
}

namespace VantorEngine::Modules
{
class EventDispatcher;

// Turns pending SDL events into the engine's events and broadcasts them, so
// every listener has run before Poll returns. Holds the events subsystem of
// SDL for as long as it lives; knows the dispatcher and the window once the
// engine's run has made them.
class Input
{
public:
    Input();
    ~Input();

    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    void SetDispatcher(EventDispatcher* dispatcher);
    // Mouse y is flipped with the height this window really has.
    void SetWindow(VantorEngine::Window* window);

    // Also turns a caught stop signal into the Quit action, as a quit event.
    void Poll();
    // For screens with a GUI: events go to the GUI, only a quit request
    // reaches the engine.
    void PollWithImGui();
    void HandleEvent(const SDL_Event& event);

    // Whether key, an SDL key code, is down as the key events handled so far
    // tell: what is held already when something starts listening.
    bool IsKeyHeld(int key) const;

private:
    void TakeStopSignal();
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void HandleKey(const SDL_KeyboardEvent& event);
    // Keeps HeldKeys up to date.
    void NoteKey(const SDL_KeyboardEvent& event);
    void HandleMouseMotion(const SDL_MouseMotionEvent& event);
    void HandleMouseButton(const SDL_MouseButtonEvent& event);
    // Window pixel rows counted upward from the bottom edge.
    int FlipY(int y) const;
    template <typename EventType>
    void Broadcast(const EventType& event);

    EventDispatcher* Dispatcher = nullptr;
    VantorEngine::Window* Window = nullptr;
    // Key codes pressed and not yet released.
    std::vector<int> HeldKeys;
};
}
