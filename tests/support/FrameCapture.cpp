/*
 * Blits the window's back buffer into a framebuffer of its own and reads the RGBA bytes from
 * there. Read takes a KeptState first, lets PrepareCopy make or reuse the copy, then blits and
 * reads; the bindings return when Read ends. Context also marks ownership: while it is null, there
 * is no copy to delete.
 */
#include "tests/support/FrameCapture.h"

#include <utility>

#include <GL/glew.h>
#include <SDL.h>

namespace Testing
{
namespace
{
// The framebuffer bindings, and the state a blit obeys, as the renderer left
// them; put back when the picture has been read.
class KeptState
{
public:
    // Has to run before PrepareCopy, which binds objects itself; taken later, it would record the
    // copy's names instead of the renderer's.
    KeptState()
    {
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &ReadBinding);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &DrawBinding);
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &RenderbufferBinding);
        glGetBooleanv(GL_COLOR_WRITEMASK, ColourMask);
        Scissor = glIsEnabled(GL_SCISSOR_TEST);
    }

    ~KeptState()
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(ReadBinding));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(DrawBinding));
        glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(RenderbufferBinding));
        glColorMask(ColourMask[0], ColourMask[1], ColourMask[2], ColourMask[3]);
        // Read only ever turns the scissor test off, so turning it on again is the one case to
        // undo.
        if (Scissor)
            glEnable(GL_SCISSOR_TEST);
    }

    KeptState(const KeptState&) = delete;
    KeptState& operator=(const KeptState&) = delete;

private:
    GLint ReadBinding = 0;
    GLint DrawBinding = 0;
    GLint RenderbufferBinding = 0;
    GLboolean ColourMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLboolean Scissor = GL_FALSE;
};
}

FrameCapture::~FrameCapture()
{
    DeleteCopy();
}

FrameCapture::FrameCapture(FrameCapture&& other) noexcept
{
    *this = std::move(other);
}

FrameCapture& FrameCapture::operator=(FrameCapture&& other) noexcept
{
    if (this == &other)
        return *this;
    // The copy held so far is deleted while Context still tells which context it belongs to.
    DeleteCopy();
    Pixels = std::move(other.Pixels);
    Width = other.Width;
    Height = other.Height;
    // Nulling the source's Context hands the copy over: its destructor then deletes nothing, and
    // its next Read makes a new copy.
    Context = std::exchange(other.Context, nullptr);
    Framebuffer = other.Framebuffer;
    Colour = other.Colour;
    return *this;
}

void FrameCapture::Read(int width, int height)
{
    Pixels.resize(static_cast<std::size_t>(width) * height * 4);
    const KeptState kept;
    PrepareCopy(width, height);
    // What the window shows, whatever render target was bound last; a blit
    // obeys the scissor and the colour mask, which the renderer may have left
    // set.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The read buffer is a setting of the bound framebuffer, so the window's has to be bound
    // before this.
    glReadBuffer(GL_BACK);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, Framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Both rectangles have the same size because a blit from a multisampled buffer may not scale.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, Pixels.data());
}

std::array<std::uint8_t, 4> FrameCapture::PixelAt(int x, int y) const
{
    // With a Width of 4, pixel (1, 2) is number 9 and starts at byte 36. The position must lie
    // inside the last picture read.
    const std::size_t at = (static_cast<std::size_t>(y) * Width + x) * 4;
    return {Pixels[at], Pixels[at + 1], Pixels[at + 2], Pixels[at + 3]};
}

void FrameCapture::PrepareCopy(int width, int height)
{
    void* current = SDL_GL_GetCurrentContext();
    // Object names made in one context may mean nothing in another, so an equal size alone does
    // not allow reuse.
    if (current == Context && width == Width && height == Height)
        return;
    DeleteCopy();
    Context = current;
    Width = width;
    Height = height;
    glGenRenderbuffers(1, &Colour);
    glBindRenderbuffer(GL_RENDERBUFFER, Colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &Framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, Framebuffer);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, Colour);
}

void FrameCapture::DeleteCopy()
{
    // With another context current, the same numbers could name objects of the renderer, so
    // nothing is deleted then.
    if (Context && SDL_GL_GetCurrentContext() == Context)
    {
        glDeleteFramebuffers(1, &Framebuffer);
        glDeleteRenderbuffers(1, &Colour);
    }
    Context = nullptr;
}
}
