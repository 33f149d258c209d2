/*
 * Plays a queue of steps against the running game, trying one step a frame. The chained methods
 * only queue steps; OnFrame, called by the window before it presents, tries the front step and
 * drops it once it returns true. Input goes out as SDL events, and pixels come from the frame just
 * drawn. An empty queue or the frame limit ends the game with a quit event.
 */
#include "tests/support/ScreenScript.h"

#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/State.h"
#include "engine/graphics/Window.h"
#include "engine/modules/Engine.h"
#include "tests/support/EngineFixture.h"

namespace Testing
{
namespace
{
constexpr int Width = 1280;
constexpr int Height = 720;
// The screens' camera shows 50 world units from the bottom edge to the top.
constexpr float PixelsPerUnit = Height / 50.0f;

int WindowX(const VantorEngine::Point& world)
{
    // World 0 is the window's centre and a unit is 720 / 50 = 14.4 pixels, so x = -30 gives 640 -
    // 432 = 208.
    return static_cast<int>(std::lround(Width / 2.0f + world.x * PixelsPerUnit));
}

// Counted from the top, as SDL counts.
int WindowRow(const VantorEngine::Point& world)
{
    // World y grows upwards and rows downwards, hence the minus: y = -6 gives 360 + 86.4, rounded
    // to 446.
    return static_cast<int>(std::lround(Height / 2.0f - world.y * PixelsPerUnit));
}

void PushMouseButton(Uint32 type, const VantorEngine::Point& world)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = WindowX(world);
    event.button.y = WindowRow(world);
    SDL_PushEvent(&event);
}
}

void ScreenScript::Attach(VantorEngine::Window& window)
{
    Window = &window;
    // The window keeps this pointer, so the script must stay alive and in place while frames are
    // drawn.
    window.SetBeforePresent([this] { OnFrame(); });
    VantorEngine::Modules::EventDispatcher& dispatcher = VantorEngine::GlobalEngine->GetEventDispatcher();
    const void* manager = &VantorEngine::GlobalEngine->GetGameStateManager();
    // Without these listeners the state manager does not react when the window loses focus or is
    // minimized during a script.
    dispatcher.Detach(manager, "FocusLost");
    dispatcher.Detach(manager, "Minimized");
}

ScreenScript& ScreenScript::Then(std::function<void()> step)
{
    // Returning true at once makes the step take exactly one frame.
    Steps.push_back([step = std::move(step)] {
        step();
        return true;
    });
    return *this;
}

ScreenScript& ScreenScript::WaitUntil(std::function<bool()> condition, const std::string& what)
{
    Steps.push_back([this, condition = std::move(condition), what] {
        if (condition())
            return true;
        // FrameCount runs over the whole script, not this wait alone. OnFrame raises it before
        // trying the step, so the condition gets a last try on the limit frame before the failure
        // is recorded.
        if (FrameCount >= FrameLimit)
            ADD_FAILURE() << "never came: " << what;
        return false;
    });
    return *this;
}

ScreenScript& ScreenScript::WaitForScreen(const std::string& name, std::function<void()> then)
{
    return WaitUntil(
        [name, then = std::move(then)] {
            if (Current().GetName() != name)
                return false;
            // Runs in the same frame in which the screen is first seen.
            if (then)
                then();
            return true;
        },
        "the screen " + name);
}

ScreenScript& ScreenScript::Wait(int frames)
{
    for (int frame = 0; frame < frames; ++frame)
        Then([] {});
    return *this;
}

ScreenScript& ScreenScript::Click(const VantorEngine::Point& world)
{
    return Then([world] {
        // The motion is queued first, so the pointer is at the spot when the button goes down.
        PointAt(world);
        PushMouseButton(SDL_MOUSEBUTTONDOWN, world);
        PushMouseButton(SDL_MOUSEBUTTONUP, world);
    });
}

ScreenScript& ScreenScript::MovePointer(const VantorEngine::Point& world)
{
    return Then([world] { PointAt(world); });
}

ScreenScript& ScreenScript::PointUntil(const VantorEngine::Point& world, std::function<bool()> shown,
                                       const std::string& what)
{
    MovePointer(world);
    return WaitUntil(
        [world, shown = std::move(shown)] {
            if (shown())
                return true;
            // The motion is sent again on each frame until shown holds, so a target that appears
            // late still gets one.
            PointAt(world);
            return false;
        },
        what);
}

ScreenScript& ScreenScript::Press(SDL_Keycode key)
{
    return Then([key] {
        EngineFixture::PushKey(SDL_KEYDOWN, key);
        EngineFixture::PushKey(SDL_KEYUP, key);
    });
}

ScreenScript& ScreenScript::Hold(SDL_Keycode key)
{
    return Then([key] { EngineFixture::PushKey(SDL_KEYDOWN, key); });
}

ScreenScript& ScreenScript::Release(SDL_Keycode key)
{
    return Then([key] { EngineFixture::PushKey(SDL_KEYUP, key); });
}

void ScreenScript::PointAt(const VantorEngine::Point& world)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = WindowX(world);
    event.motion.y = WindowRow(world);
    SDL_PushEvent(&event);
}

VantorEngine::State& ScreenScript::Current()
{
    return *VantorEngine::GlobalEngine->GetGameStateManager().GetCurrentState();
}

ScreenScript::Pixel ScreenScript::PixelAt(const VantorEngine::Point& world) const
{
    return PixelAtRow(WindowX(world), WindowRow(world));
}

ScreenScript::Pixel ScreenScript::PixelAtRow(int x, int rowFromTop) const
{
    // The frame is read back at most once, at the first pixel asked for; later queries in that
    // frame reuse it.
    if (!FrameRead)
        LastFrame.Read(Window->GetXResolution(), Window->GetYResolution());
    FrameRead = true;
    // LastFrame counts rows from the bottom: row 0 from the top is 719 there.
    return LastFrame.PixelAt(x, Height - 1 - rowFromTop);
}

int ScreenScript::CountInRow(int rowFromTop, int x, int width, const std::function<bool(const Pixel&)>& matches) const
{
    int count = 0;
    for (int column = x; column < x + width; ++column)
        count += matches(PixelAtRow(column, rowFromTop)) ? 1 : 0;
    return count;
}

void ScreenScript::OnFrame()
{
    ++FrameCount;
    // Cleared before the step runs, or its pixel queries would see the previous frame.
    FrameRead = false;
    // At most one step finishes per frame, which lets the game handle the events of one step
    // before the next is tried.
    if (!Steps.empty() && Steps.front()())
        Steps.pop_front();
    // The quit goes out in the same frame as the last step.
    if (Steps.empty() || FrameCount >= FrameLimit)
        EngineFixture::PushQuit();
}
}
