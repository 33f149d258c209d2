/*
 * Compares drawn frames with PNG files and writes such files. Frames are R, G, B, A with the
 * bottom row first, files R, G, B with the top row first, so TopDownRgb converts one way and Load
 * the other. Matches checks the frame's size, then either saves the frame or loads the file and
 * compares the two channel by channel.
 */
#include "tests/support/ReferencePicture.h"

#include <cstdlib>
#include <initializer_list>

#include <SDL.h>
#include <SDL_image.h>

namespace Testing
{
namespace
{
// R, G, B rows from the top, as an image file holds them, out of a frame read
// bottom row first with alpha.
std::vector<std::uint8_t> TopDownRgb(const std::vector<std::uint8_t>& frame, int width, int height)
{
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(width) * height * 3);
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x)
        {
            // In a 2x2 frame the first pixel copied is y = 1, x = 0: (1 * 2 + 0) * 4 = 8, where
            // the top row starts. The alpha byte after each three is skipped.
            const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
            rgb.insert(rgb.end(), frame.begin() + at, frame.begin() + at + 3);
        }
    return rgb;
}

bool SaveRgb(const std::string& path, std::vector<std::uint8_t> rgb, int width, int height)
{
    // The surface borrows rgb's memory instead of copying it, so rgb must outlive the surface.
    SDL_Surface* image =
        SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), width, height, 24, width * 3, SDL_PIXELFORMAT_RGB24);
    const bool saved = image && IMG_SavePNG(image, path.c_str()) == 0;
    SDL_FreeSurface(image);
    return saved;
}

// The picture in the file as top-down R, G, B rows; empty when unreadable.
std::vector<std::uint8_t> LoadRgb(const std::string& path, int& width, int& height)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    // Whatever format the PNG has, the result is three bytes a pixel. Freeing a null surface does
    // nothing, so a failed load needs no branch of its own.
    SDL_Surface* image = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
    SDL_FreeSurface(loaded);
    std::vector<std::uint8_t> rgb;
    if (!image)
        return rgb;
    // Set only on success; after a failed load the caller's values stay as they were.
    width = image->w;
    height = image->h;
    for (int y = 0; y < height; ++y)
    {
        // A surface's rows may be padded, so pitch can exceed width * 3 and the rows are copied
        // one at a time.
        const auto* row = static_cast<const std::uint8_t*>(image->pixels) + y * image->pitch;
        rgb.insert(rgb.end(), row, row + width * 3);
    }
    SDL_FreeSurface(image);
    return rgb;
}

bool ChannelsClose(const std::uint8_t* actual, const std::uint8_t* expected)
{
    // The bytes are promoted to int before subtracting, so 3 - 5 is -2 and not a wrapped 254.
    for (int channel = 0; channel < 3; ++channel)
        if (std::abs(actual[channel] - expected[channel]) > ReferencePicture::StepsApart)
            return false;
    return true;
}

// Both pictures must have the same size, since one index runs through both; Matches checks that
// beforehand.
testing::AssertionResult SamePicture(const std::vector<std::uint8_t>& actual, const std::vector<std::uint8_t>& expected,
                                     int width)
{
    int differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < actual.size(); i += 3)
        if (!ChannelsClose(&actual[i], &expected[i]))
        {
            if (differing++ == 0)
                first = i;
        }
    if (differing == 0)
        return testing::AssertionSuccess();
    // From byte offset to place: with width 4, first = 30 is pixel 10, at column 2 of row 2.
    const std::size_t pixel = first / 3;
    return testing::AssertionFailure() << differing << " pixels differ by more than " << ReferencePicture::StepsApart
                                       << " step, the first at (" << pixel % width << ", " << pixel / width
                                       << " from the top): (" << int(actual[first]) << ", " << int(actual[first + 1])
                                       << ", " << int(actual[first + 2]) << ") instead of (" << int(expected[first])
                                       << ", " << int(expected[first + 1]) << ", " << int(expected[first + 2]) << ")";
}
}

testing::AssertionResult ReferencePicture::Matches(const std::string& path, const std::vector<std::uint8_t>& frame,
                                                   int width, int height)
{
    // Checked before writing as well, so that a missing or partial frame cannot replace a
    // reference.
    if (frame.size() != static_cast<std::size_t>(width) * height * 4)
        return testing::AssertionFailure() << "no whole frame of " << width << "x" << height << " was drawn";
    // When writing, nothing is compared: the result only tells whether the file was saved.
    if (Writing())
    {
        if (Save(path, frame, width, height))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "could not write " << path;
    }
    const std::vector<std::uint8_t> drawn = TopDownRgb(frame, width, height);
    int expectedWidth = 0;
    int expectedHeight = 0;
    const std::vector<std::uint8_t> expected = LoadRgb(path, expectedWidth, expectedHeight);
    if (expected.empty())
        return testing::AssertionFailure() << "no reference picture " << path;
    if (expectedWidth != width || expectedHeight != height)
        return testing::AssertionFailure() << path << " is " << expectedWidth << "x" << expectedHeight << ", not "
                                           << width << "x" << height;
    return SamePicture(drawn, expected, width) << " from " << path;
}

bool ReferencePicture::Writing()
{
    const char* value = std::getenv("QUIETMOOR_WRITE_REFERENCES");
    return value && std::string(value) == "1";
}

std::vector<std::uint8_t> ReferencePicture::Load(const std::string& path, int& width, int& height)
{
    const std::vector<std::uint8_t> rgb = LoadRgb(path, width, height);
    std::vector<std::uint8_t> frame;
    frame.reserve(rgb.size() / 3 * 4);
    // An unreadable file leaves height as the caller passed it, so the test for an empty rgb is
    // what keeps the loop from indexing into nothing.
    for (int y = height - 1; y >= 0 && !rgb.empty(); --y)
        for (int x = 0; x < width; ++x)
        {
            const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
            frame.insert(frame.end(), {rgb[at], rgb[at + 1], rgb[at + 2], 255});
        }
    return frame;
}

// frame must hold width * height * 4 bytes; its size is not checked on this path.
bool ReferencePicture::Save(const std::string& path, const std::vector<std::uint8_t>& frame, int width, int height)
{
    return SaveRgb(path, TopDownRgb(frame, width, height), width, height);
}
}
