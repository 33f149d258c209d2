#include "tests/support/Legibility.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace Testing
{
namespace
{
// Ink is what is at least this bright; the words on these screens are light
// on dark.
constexpr double InkLuminance = 0.12;
// A row holds words when it holds this much ink.
constexpr int InkPerRow = 3;
constexpr int NarrowestLine = 100;
constexpr int LowestLine = 8;
// Words cross their middle row in many strokes; a fox, a lamp or a balloon
// in a few.
constexpr int FewestStrokes = 8;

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

double Linear(std::uint8_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The relative luminance of an sRGB pixel, 0 for black to 1 for white.
double Luminance(const std::array<std::uint8_t, 4>& pixel)
{
    return 0.2126 * Linear(pixel[0]) + 0.7152 * Linear(pixel[1]) + 0.0722 * Linear(pixel[2]);
}

struct Picture
{
    const ScreenPixel& PixelAt;
    int Left;
    int Right;

    bool IsInk(int x, int row) const { return Luminance(PixelAt(x, row)) >= InkLuminance; }

    int InkInRow(int row) const
    {
        int count = 0;
        for (int x = Left; x < Right; ++x)
            count += IsInk(x, row) ? 1 : 0;
        return count;
    }

    // The runs of ink the row crosses.
    int StrokesInRow(int row) const
    {
        int strokes = 0;
        bool inInk = false;
        for (int x = Left; x < Right; ++x)
        {
            const bool ink = IsInk(x, row);
            strokes += ink && !inInk ? 1 : 0;
            inInk = ink;
        }
        return strokes;
    }
};

// The first letter: the columns from the leftmost ink up to the first column
// without ink, and the rows its ink spans there.
int FirstLetterHeight(const Picture& picture, const WordLine& line, int firstColumn)
{
    int top = line.Bottom;
    int bottom = line.Top;
    for (int x = firstColumn; x < picture.Right; ++x)
    {
        bool inked = false;
        for (int row = line.Top; row <= line.Bottom; ++row)
        {
            if (picture.IsInk(x, row))
            {
                inked = true;
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
        }
        if (!inked)
            break;
    }
    return bottom - top + 1;
}

// Fills in a line whose rows are known; false when it is too narrow to be words.
bool Measure(const Picture& picture, WordLine& line)
{
    int first = picture.Right;
    int last = picture.Left;
    double brightest = 0.0;
    for (int row = line.Top; row <= line.Bottom; ++row)
    {
        for (int x = picture.Left; x < picture.Right; ++x)
        {
            const double luminance = Luminance(picture.PixelAt(x, row));
            if (luminance < InkLuminance)
                continue;
            first = std::min(first, x);
            last = std::max(last, x);
            brightest = std::max(brightest, luminance);
        }
    }
    if (last - first + 1 < NarrowestLine)
        return false;
    std::vector<double> around;
    for (int row = line.Top; row <= line.Bottom; ++row)
    {
        for (int x = first; x <= last; ++x)
        {
            const double luminance = Luminance(picture.PixelAt(x, row));
            if (luminance < InkLuminance)
                around.push_back(luminance);
        }
    }
    if (around.empty())
        return false;
    std::nth_element(around.begin(), around.begin() + around.size() / 2, around.end());
    line.Contrast = (brightest + 0.05) / (around[around.size() / 2] + 0.05);
    line.FirstLetterHeight = FirstLetterHeight(picture, line, first);
    return true;
}

// The lines of light words between columns left and right and rows top and
// bottom: runs of rows in which pixels are far brighter than the dark
// around them, at least 100 pixels wide and crossed by many strokes in the
// middle (a fox, a lamp or a balloon are no words).
std::vector<WordLine> FindWordLines(const ScreenPixel& pixelAt, int left, int right, int top, int bottom)
{
    const Picture picture{pixelAt, left, right};
    std::vector<WordLine> lines;
    int runStart = -1;
    for (int row = top; row <= bottom; ++row)
    {
        const bool inked = row < bottom && picture.InkInRow(row) >= InkPerRow;
        if (inked && runStart < 0)
            runStart = row;
        if (inked || runStart < 0)
            continue;
        WordLine line;
        line.Top = runStart;
        line.Bottom = row - 1;
        runStart = -1;
        if (line.Bottom - line.Top + 1 >= LowestLine &&
            picture.StrokesInRow((line.Top + line.Bottom) / 2) >= FewestStrokes && Measure(picture, line))
            lines.push_back(line);
    }
    return lines;
}
}

void ExpectLegibleWords(const ScreenPixel& pixelAt, int left, int right, int top, int bottom)
{
    const std::vector<WordLine> lines = FindWordLines(pixelAt, left, right, top, bottom);
    EXPECT_GE(lines.size(), 2u);
    for (const WordLine& line : lines)
    {
        EXPECT_GE(line.FirstLetterHeight, 24) << "the line at rows " << line.Top << " to " << line.Bottom;
        EXPECT_GE(line.Contrast, 4.5) << "the line at rows " << line.Top << " to " << line.Bottom;
    }
}
}
