#include "engine/rendering/RenderTarget.h"

#include <GL/glew.h>
#include <SDL.h>

#include "engine/core/GraphicsException.h"

namespace VantorEngine
{
RenderTarget::RenderTarget(int width, int height, std::string failureMessage)
    : Context(SDL_GL_GetCurrentContext()), Width(width), Height(height), FailureMessage(std::move(failureMessage))
{
    CreateTexture();
    glGenFramebuffers(1, &Framebuffer);
    Attach();
    // OpenGL 3.0 may lack sampler objects: the texture's own filters are
    // then switched while it is laid.
    if (!GLEW_VERSION_3_3 && !GLEW_ARB_sampler_objects)
        return;
    glGenSamplers(1, &TexelForPixel);
    glSamplerParameteri(TexelForPixel, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(TexelForPixel, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

RenderTarget::~RenderTarget()
{
    // A render target can outlive the window (the mesh editor's renderer
    // does): without its context its names mean nothing any more, and in
    // another window's context the same names are that window's.
    if (!Context || SDL_GL_GetCurrentContext() != Context)
        return;
    if (TexelForPixel)
        glDeleteSamplers(1, &TexelForPixel);
    glDeleteFramebuffers(1, &Framebuffer);
    glDeleteTextures(1, &Texture);
}

void RenderTarget::Resize(int width, int height)
{
    glDeleteTextures(1, &Texture);
    Width = width;
    Height = height;
    CreateTexture();
    Attach();
}

void RenderTarget::Bind() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
    glViewport(0, 0, Width, Height);
}

unsigned RenderTarget::GetTexture() const
{
    return Texture;
}

bool RenderTarget::HasSize(int width, int height) const
{
    return Width == width && Height == height;
}

void RenderTarget::BindToLay(int windowWidth, int windowHeight) const
{
    glBindTexture(GL_TEXTURE_2D, Texture);
    if (!HasSize(windowWidth, windowHeight))
        return;
    if (TexelForPixel)
        glBindSampler(0, TexelForPixel);
    else
        SetFilter(GL_NEAREST);
}

void RenderTarget::EndLaying() const
{
    if (TexelForPixel)
        glBindSampler(0, 0);
    else
        SetFilter(GL_LINEAR);
}

void RenderTarget::SetFilter(int filter) const
{
    glBindTexture(GL_TEXTURE_2D, Texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
}

void RenderTarget::CreateTexture()
{
    glGenTextures(1, &Texture);
    glBindTexture(GL_TEXTURE_2D, Texture);
    // Smooth, so a target of an older size is stretched over the window
    // without blocks; at the window's own size each pixel meets its texel's
    // centre either way.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, Width, Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void RenderTarget::Attach() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, Texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Drawing on into a target the driver could not make (short of memory,
    // as a rule) ends in a crash inside the driver.
    if (!complete)
        throw GraphicsException(FailureMessage);
}
}
