#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include <SDL.h>

#include "engine/math/Point.h"
#include "tests/support/FrameCapture.h"

namespace VantorEngine
{
class State;
class Window;
}

namespace Testing
{
// A player at the game's window, for tests that run the real main loop over
// real screens: a list of steps taken one presented frame after another.
// Each step sees the frame just drawn (its picture and the State after its
// updates); what it types or clicks is pushed into SDL's queue, so the next
// frame's input poll delivers it. Once the steps are done, or after
// FrameLimit frames, the game is asked to quit.
//
// Positions are world points of the screens' camera (centred on (0, 0),
// 50 units high) in the fixture's 1280x720 window.
class ScreenScript
{
public:
    using Pixel = std::array<std::uint8_t, 4>;

    static constexpr int FrameLimit = 900;

    // Runs the script on every frame the window presents from now on. The
    // game no longer freezes when its window loses the focus: windows of
    // tests running beside this one take it at will, and a frozen game
    // presents no frames to go on with. Call it once the game-state manager
    // is initialised.
    void Attach(VantorEngine::Window& window);

    // A step done on the next frame.
    ScreenScript& Then(std::function<void()> step);
    // A step repeated frame after frame until it holds; the test fails when
    // it never does.
    ScreenScript& WaitUntil(std::function<bool()> condition, const std::string& what);
    // Waits for the screen of that name and runs then in its first frame.
    ScreenScript& WaitForScreen(const std::string& name, std::function<void()> then = {});
    ScreenScript& Wait(int frames);

    // Moves the pointer onto a world point and presses and releases the left
    // button there, all in one frame's input: the X server also reports the
    // pointer (at the screen's centre) whenever a window opens or closes
    // above it, which would otherwise move the focus away in between.
    ScreenScript& Click(const VantorEngine::Point& world);
    ScreenScript& MovePointer(const VantorEngine::Point& world);
    // Points at a world point frame after frame until shown holds: the
    // pointer the X server reports when another window opens or closes can
    // take the focus away at any time.
    ScreenScript& PointUntil(const VantorEngine::Point& world, std::function<bool()> shown, const std::string& what);
    // Presses and releases a key.
    ScreenScript& Press(SDL_Keycode key);
    // Presses a key and holds it until Release.
    ScreenScript& Hold(SDL_Keycode key);
    ScreenScript& Release(SDL_Keycode key);

    // The State the game is running (the pause screen during a pause).
    static VantorEngine::State& Current();
    // R, G, B, A of the last frame's pixel at a world point; for steps, which
    // run while the frame is still in the back buffer.
    Pixel PixelAt(const VantorEngine::Point& world) const;
    // R, G, B, A of the last frame's pixel (x, y) from the top-left corner.
    Pixel PixelAtRow(int x, int rowFromTop) const;
    // The pixels of a row of the last frame, counted from the top, between
    // x and x + width, that match.
    int CountInRow(int rowFromTop, int x, int width, const std::function<bool(const Pixel&)>& matches) const;

    // Frames presented since Attach.
    int Frames() const { return FrameCount; }
    bool Finished() const { return Steps.empty(); }

private:
    // A step returns true once it is done.
    using Step = std::function<bool()>;

    void OnFrame();
    static void PointAt(const VantorEngine::Point& world);

    std::deque<Step> Steps;
    // Read at the first look of a step, once per frame.
    mutable FrameCapture LastFrame;
    mutable bool FrameRead = false;
    VantorEngine::Window* Window = nullptr;
    int FrameCount = 0;
};
}
