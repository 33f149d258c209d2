#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Testing
{
// The picture of one frame as the screen shows it, read from the back buffer
// of the current OpenGL context just before the buffers are swapped, while it
// still holds it. The window is multisampled: reading it directly gives one
// sample per pixel, so the samples are first resolved into a single-sample
// copy, as presenting does. The copy is kept from read to read.
class FrameCapture
{
public:
    FrameCapture() = default;
    // Deletes the copy while its context is current; a capture that outlives
    // its window leaves it to go with the context.
    ~FrameCapture();
    // The copy moves with the capture.
    FrameCapture(FrameCapture&& other) noexcept;
    FrameCapture& operator=(FrameCapture&& other) noexcept;

    // Reads the window's whole default framebuffer, width by height pixels.
    // Leaves every OpenGL state the renderer caches as it was.
    void Read(int width, int height);

    // R, G, B, A of pixel (x, y), counted from the bottom-left corner.
    std::array<std::uint8_t, 4> PixelAt(int x, int y) const;
    // R, G, B, A per pixel, bottom row first.
    const std::vector<std::uint8_t>& Bytes() const { return Pixels; }

private:
    // Makes the copy anew for another size or another context.
    void PrepareCopy(int width, int height);
    void DeleteCopy();

    std::vector<std::uint8_t> Pixels;
    int Width = 0;
    int Height = 0;
    // The context the copy's names belong to.
    void* Context = nullptr;
    unsigned Framebuffer = 0;
    unsigned Colour = 0;
};
}
