#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Testing
{
// The picture of one frame, read from the back buffer of the current OpenGL
// context just before the buffers are swapped, while it still holds it.
class FrameCapture
{
public:
    // Reads the window's whole default framebuffer, width by height pixels.
    void Read(int width, int height);

    // R, G, B, A of pixel (x, y), counted from the bottom-left corner.
    std::array<std::uint8_t, 4> PixelAt(int x, int y) const;
    // R, G, B, A per pixel, bottom row first.
    const std::vector<std::uint8_t>& Bytes() const { return Pixels; }

private:
    std::vector<std::uint8_t> Pixels;
    int Width = 0;
};
}
