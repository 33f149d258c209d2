/*
 * Drains SDL's event queue and passes the events the engine cares about to the dispatcher, which
 * runs the listeners before the next event is taken. Poll sends everything through HandleEvent,
 * while PollWithImGui feeds the GUI and lets only a quit through; both keep HeldKeys current and
 * look for a stop signal at the end. Quitting goes through GlobalEngine's state manager, which
 * therefore has to exist by the time a quit arrives.
 */
#include "engine/modules/Input.h"

#include <algorithm>
#include <string>

#include "engine/core/KeyboardEvent.h"
#include "engine/core/Log.h"
#include "engine/core/MouseButtonEvent.h"
#include "engine/core/MouseMotionEvent.h"
#include "engine/core/WindowEvent.h"
#include "engine/graphics/Window.h"
#include "engine/math/Point.h"
#include "engine/modules/Engine.h"
#include "engine/modules/EventDispatcher.h"
#include "engine/modules/ImGuiSdlBinding.h"
#include "engine/platform/Process.h"

namespace VantorEngine
{
void SetCursorVisible(bool visible)
{
    // Without video there is no cursor, and SDL's cursor state may be gone
    // with the last window.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void ToggleCursorVisible()
{
    // SDL_QUERY reads the cursor state without changing it.
    SetCursorVisible(SDL_ShowCursor(SDL_QUERY) != SDL_ENABLE);
}
}

namespace VantorEngine::Modules
{
namespace
{
std::string Pair(int first, int second)
{
    return "(" + std::to_string(first) + "," + std::to_string(second) + ")";
}

// The phrase printed after "Window " + ID; empty for kinds that print nothing.
std::string WindowPhrase(const SDL_WindowEvent& event)
{
    switch (event.event)
    {
    case SDL_WINDOWEVENT_SHOWN: return " shown";
    case SDL_WINDOWEVENT_HIDDEN: return " hidden";
    case SDL_WINDOWEVENT_EXPOSED: return " exposed";
    case SDL_WINDOWEVENT_MOVED: return " moved to " + Pair(event.data1, event.data2);
    case SDL_WINDOWEVENT_RESIZED: return " resized to " + Pair(event.data1, event.data2);
    case SDL_WINDOWEVENT_SIZE_CHANGED: return " size changed to " + Pair(event.data1, event.data2);
    case SDL_WINDOWEVENT_MINIMIZED: return " minimized";
    case SDL_WINDOWEVENT_MAXIMIZED: return " maximized";
    case SDL_WINDOWEVENT_RESTORED: return " restored";
    case SDL_WINDOWEVENT_ENTER: return " gained mouse focus";
    case SDL_WINDOWEVENT_LEAVE: return " lost mouse focus";
    case SDL_WINDOWEVENT_FOCUS_GAINED: return " gained keyboard focus";
    case SDL_WINDOWEVENT_FOCUS_LOST: return " lost keyboard focus";
    case SDL_WINDOWEVENT_CLOSE: return " closed";
    // An empty phrase makes HandleWindowEvent return before it asks for an event name, so a kind
    // added to WindowEventName needs a phrase here as well.
    default: return "";
    }
}

// The engine event a window event becomes, or null for kinds nobody hears.
const char* WindowEventName(Uint8 kind)
{
    switch (kind)
    {
    case SDL_WINDOWEVENT_EXPOSED: return "Exposed";
    case SDL_WINDOWEVENT_MINIMIZED: return "Minimized";
    case SDL_WINDOWEVENT_MAXIMIZED: return "Maximized";
    case SDL_WINDOWEVENT_FOCUS_GAINED: return "FocusGained";
    case SDL_WINDOWEVENT_FOCUS_LOST: return "FocusLost";
    // Kinds such as a move or a resize end here: they have been printed by then but are not
    // broadcast.
    default: return nullptr;
    }
}
}

Input::Input()
{
    // SDL counts the users of a subsystem, so the matching quit in the destructor gives back only
    // this object's hold on it.
    SDL_InitSubSystem(SDL_INIT_EVENTS);
}

Input::~Input()
{
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void Input::SetDispatcher(EventDispatcher* dispatcher)
{
    Dispatcher = dispatcher;
}

void Input::SetWindow(VantorEngine::Window* window)
{
    Window = window;
}

void Input::Poll()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event);
    // Comes after the queue, so that Quit replaces an action chosen by an event of the same batch.
    TakeStopSignal();
}

void Input::PollWithImGui()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        ImGui_ImplSDL2_ProcessEvent(&event);
        // Keys are noted even while the GUI takes them; otherwise one released on a GUI screen
        // would still count as held afterwards.
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
            NoteKey(event.key);
        if (event.type == SDL_QUIT)
            HandleEvent(event);
    }
    TakeStopSignal();
}

void Input::TakeStopSignal()
{
    // A stop signal ends the game as closing the window does.
    if (Platform::Process::StopRequested())
        GlobalEngine->GetGameStateManager().SetAction(Quit);
}

void Input::HandleEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_QUIT: GlobalEngine->GetGameStateManager().SetAction(Quit); break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(event.key); break;
    case SDL_MOUSEMOTION: HandleMouseMotion(event.motion); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: HandleMouseButton(event.button); break;
    default: break;
    }
}

void Input::HandleWindowEvent(const SDL_WindowEvent& event)
{
    const std::string phrase = WindowPhrase(event);
    if (phrase.empty())
        return;
    Log::Line("Window " + std::to_string(event.windowID) + phrase);
    if (const char* name = WindowEventName(event.event))
        Broadcast(WindowEvent(name, 0, 0));
}

void Input::HandleKey(const SDL_KeyboardEvent& event)
{
    // A held key reports once; the game's controls track held keys themselves.
    if (event.repeat != 0)
        return;
    // Done before the broadcast, so that a listener calling IsKeyHeld already sees the new state.
    NoteKey(event);
    const char* name = event.type == SDL_KEYDOWN ? "KeyDown" : "KeyUp";
    Broadcast(KeyboardEvent(name, event.keysym.sym, event.state));
}

void Input::NoteKey(const SDL_KeyboardEvent& event)
{
    const int key = event.keysym.sym;
    const auto held = std::find(HeldKeys.begin(), HeldKeys.end(), key);
    // PollWithImGui passes key repeats on too, so a listed key is not added again: a release
    // erases one entry, and a duplicate would keep the key held.
    if (event.type == SDL_KEYDOWN && held == HeldKeys.end())
        HeldKeys.push_back(key);
    else if (event.type == SDL_KEYUP && held != HeldKeys.end())
        HeldKeys.erase(held);
}

bool Input::IsKeyHeld(int key) const
{
    return std::find(HeldKeys.begin(), HeldKeys.end(), key) != HeldKeys.end();
}

void Input::HandleMouseMotion(const SDL_MouseMotionEvent& event)
{
    // Both position and movement are turned to point upward: in a window 600 rows high, y 100
    // becomes 500 and a yrel of -5 becomes 5.
    Broadcast(MouseMotionEvent("MouseMotion", event.x, FlipY(event.y), event.xrel, -event.yrel));
}

void Input::HandleMouseButton(const SDL_MouseButtonEvent& event)
{
    // Touch input also arrives as synthesised clicks; the game takes only the mouse.
    if (event.which == SDL_TOUCH_MOUSEID)
        return;
    const char* name = event.type == SDL_MOUSEBUTTONDOWN ? "MouseButtonDown" : "MouseButtonUp";
    const Point location(static_cast<float>(event.x), static_cast<float>(FlipY(event.y)));
    Broadcast(MouseButtonEvent(name, event.button, event.state, event.clicks, location));
}

int Input::FlipY(int y) const
{
    // With no window set the height counts as 0, so row 40 becomes -40.
    const int height = Window ? Window->GetYResolution() : 0;
    return height - y;
}

// Private and called only from this file, so the template's body need not be in the header. The
// handlers pass temporaries that die when the call ends, so a listener may not keep the pointer it
// gets.
template <typename EventType>
void Input::Broadcast(const EventType& event)
{
    // Until SetDispatcher has been called events are dropped here, though HeldKeys is updated all
    // the same.
    if (Dispatcher)
        Dispatcher->Dispatch(&event, this);
}
}
