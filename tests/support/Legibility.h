#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace Testing
{
using ScreenPixel = std::function<std::array<std::uint8_t, 4>(int x, int rowFromTop)>;

// Expects at least two lines of light words between columns left and right
// and rows top and bottom, each opening with a letter at least 24 pixels
// tall that stands at 4.5 to 1 or more against what lies behind it.
void ExpectLegibleWords(const ScreenPixel& pixelAt, int left, int right, int top, int bottom);
}
