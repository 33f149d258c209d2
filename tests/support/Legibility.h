#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace Testing
{
// One line of light words found in a picture of the screen.
struct WordLine
{
    // The rows its ink spans, counted from the top.
    int Top = 0;
    int Bottom = 0;
    // The height in pixels of its first letter's ink.
    int FirstLetterHeight = 0;
    // The contrast ratio of its brightest ink to the median of what lies
    // around the letters, as accessibility guidelines count it.
    double Contrast = 0.0;
};

using ScreenPixel = std::function<std::array<std::uint8_t, 4>(int x, int rowFromTop)>;

// The relative luminance of an sRGB pixel, 0 for black to 1 for white.
double Luminance(const std::array<std::uint8_t, 4>& pixel);

// The lines of light words between columns left and right and rows top and
// bottom: runs of rows in which pixels are far brighter than the dark
// around them, at least 100 pixels wide and crossed by many strokes in the
// middle (a fox, a lamp or a balloon are no words).
std::vector<WordLine> FindWordLines(const ScreenPixel& pixelAt, int left, int right, int top, int bottom);

// Expects at least two such lines there, each opening with a letter at least
// 24 pixels tall that stands at 4.5 to 1 or more against what lies behind it.
void ExpectLegibleWords(const ScreenPixel& pixelAt, int left, int right, int top, int bottom);
}
