/*
 * Opens a real window for a test, ties it to the engine and the input module, and keeps a copy of
 * each frame. Present goes through the window, which calls back into the fixture before the swap;
 * the pixel getters read that copy, so a frame must be presented first.
 */
#include "tests/support/WindowFixture.h"

#include <stdexcept>

#include "engine/core/Exception.h"

namespace Testing
{
WindowFixture::WindowFixture() : WindowFixture(WindowedProperties())
{
}

WindowFixture::WindowFixture(const VantorEngine::WindowProperties& properties)
{
    try
    {
        GameWindow = VantorEngine::Window::CreateGameWindow(properties);
    }
    catch (const VantorEngine::Exception& failure)
    {
        // The engine's failures are no std::exception: GoogleTest would show
        // this one without its text.
        throw std::runtime_error(failure.GetInfo());
    }
    Engine->Window = GameWindow.get();
    Engine->GetInput().SetWindow(GameWindow.get());
    GameWindow->SetBeforePresent([this] { ReadBackBuffer(); });
}

WindowFixture::~WindowFixture()
{
    // The engine and the input module hold plain pointers, so both are cleared before the window
    // goes.
    Engine->GetInput().SetWindow(nullptr);
    Engine->Window = nullptr;
    GameWindow.reset();
}

VantorEngine::WindowProperties WindowFixture::WindowedProperties()
{
    VantorEngine::WindowProperties properties;
    properties.XResolution = Width;
    properties.YResolution = Height;
    properties.Fullscreen = false;
    return properties;
}

void WindowFixture::Present()
{
    GameWindow->UpdateGameWindow();
}

std::array<std::uint8_t, 4> WindowFixture::PixelAt(int x, int y) const
{
    return LastFrame.PixelAt(x, y);
}

const std::vector<std::uint8_t>& WindowFixture::LastPresentedFrame() const
{
    return LastFrame.Bytes();
}

void WindowFixture::ReadBackBuffer()
{
    // Asks the window for its size, as the properties given may differ from Width and Height.
    LastFrame.Read(GameWindow->GetXResolution(), GameWindow->GetYResolution());
}
}
