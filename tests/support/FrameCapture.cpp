#include "tests/support/FrameCapture.h"

#include <GL/glew.h>

namespace Testing
{
void FrameCapture::Read(int width, int height)
{
    Width = width;
    Pixels.resize(static_cast<std::size_t>(width) * height * 4);
    // What the window shows, whatever render target was bound last.
    GLint boundForReading = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &boundForReading);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, Pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(boundForReading));
}

std::array<std::uint8_t, 4> FrameCapture::PixelAt(int x, int y) const
{
    const std::size_t at = (static_cast<std::size_t>(y) * Width + x) * 4;
    return {Pixels[at], Pixels[at + 1], Pixels[at + 2], Pixels[at + 3]};
}
}
