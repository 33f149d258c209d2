#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/Window.h"
#include "engine/graphics/WindowProperties.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FrameCapture.h"

namespace Testing
{
// The headless engine plus a real 1280x720 window (not fullscreen) with its
// OpenGL context, run under Xvfb. Every presented frame is read back, resolved
// from the multisampled back buffer just before the swap, while it still
// holds the picture.
class WindowFixture : public EngineFixture
{
protected:
    static constexpr int Width = 1280;
    static constexpr int Height = 720;

    WindowFixture();
    // A window of other properties, for tests that need no full-size picture.
    explicit WindowFixture(const VantorEngine::WindowProperties& properties);
    ~WindowFixture() override;

    // The properties the fixture opens its window with.
    static VantorEngine::WindowProperties WindowedProperties();

    // Presents a frame through the window, keeping what it showed.
    void Present();

    // R, G, B, A of pixel (x, y) of the last presented frame, from the
    // bottom-left corner.
    std::array<std::uint8_t, 4> PixelAt(int x, int y) const;
    // The whole last presented frame: R, G, B, A per pixel, bottom row first.
    const std::vector<std::uint8_t>& LastPresentedFrame() const;

    std::unique_ptr<VantorEngine::Window> GameWindow;

private:
    void ReadBackBuffer();

    FrameCapture LastFrame;
};
}
