#pragma once

#include <string>

namespace VantorEngine
{
// An off-screen picture the renderer draws into: an RGBA texture of the
// window's size attached to a framebuffer object. Owns both OpenGL objects
// and releases them when destroyed, so renderers rebuilt at every level
// start, restart and pause leave nothing behind.
class RenderTarget
{
public:
    // A framebuffer that is not complete, here or after a Resize, throws a
    // GraphicsException whose text is failureMessage.
    RenderTarget(int width, int height, std::string failureMessage);
    ~RenderTarget();

    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Replaces the texture with a new one of the given size on the same
    // framebuffer.
    void Resize(int width, int height);

    // Draws into this target from now on, with a viewport of its own size.
    void Bind() const;

    unsigned GetTexture() const;
    bool HasSize(int width, int height) const;

    // Binds the texture to lay it over a window of width by height pixels.
    // At the target's own size every pixel meets its texel's centre, where
    // nearest sampling gives the bytes smooth sampling would for a quarter of
    // the texel reads: a sampler says so for as long as the texture is laid,
    // or without sampler objects, the texture's own filters.
    void BindToLay(int windowWidth, int windowHeight) const;
    // Lets the texture's own smooth sampling apply again.
    void EndLaying() const;

private:
    // The texture's own minifying and magnifying filter; leaves it bound.
    void SetFilter(int filter) const;
    void CreateTexture();
    void Attach() const;

    // The OpenGL context the names belong to.
    void* Context;
    unsigned Texture = 0;
    unsigned Framebuffer = 0;
    // 0 where the driver has no sampler objects.
    unsigned TexelForPixel = 0;
    int Width;
    int Height;
    std::string FailureMessage;
};
}
