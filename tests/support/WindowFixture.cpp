#include "tests/support/WindowFixture.h"

#include <GL/glew.h>

namespace Testing
{
WindowFixture::WindowFixture()
{
    GameWindow = VantorEngine::Window::CreateGameWindow(WindowedProperties());
    Engine->Window = GameWindow.get();
    Engine->GetInput().SetWindow(GameWindow.get());
    GameWindow->SetBeforePresent([this] { ReadBackBuffer(); });
}

WindowFixture::~WindowFixture()
{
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
    const std::size_t at = (static_cast<std::size_t>(y) * FrameWidth + x) * 4;
    return {LastFrame[at], LastFrame[at + 1], LastFrame[at + 2], LastFrame[at + 3]};
}

const std::vector<std::uint8_t>& WindowFixture::LastPresentedFrame() const
{
    return LastFrame;
}

void WindowFixture::ReadBackBuffer()
{
    FrameWidth = GameWindow->GetXResolution();
    const int height = GameWindow->GetYResolution();
    LastFrame.resize(static_cast<std::size_t>(FrameWidth) * height * 4);
    // What the window shows, whatever render target was bound last.
    GLint boundForReading = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &boundForReading);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, FrameWidth, height, GL_RGBA, GL_UNSIGNED_BYTE, LastFrame.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(boundForReading));
}
}
