#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Testing
{
// A picture kept as a PNG beside a test, which a drawn frame must match pixel
// for pixel, each channel within one step (Mesa 25 rounds a value that falls
// exactly halfway between two steps down where Mesa 22 rounds it up; see
// docs/reference-pictures.md). With QUIETMOOR_WRITE_REFERENCES=1 set, the
// frame drawn now is written in its place instead; do so only for a change
// that is meant to alter what is drawn.
class ReferencePicture
{
public:
    // frame holds R, G, B, A per pixel, bottom row first, as read back from
    // OpenGL.
    static testing::AssertionResult Matches(const std::string& path, const std::vector<std::uint8_t>& frame, int width,
                                            int height);

    // Whether references are written instead of compared: only when
    // QUIETMOOR_WRITE_REFERENCES is exactly "1", so that "0", an empty value
    // or a typing slip still compares.
    static bool Writing();

    // How far a channel may be from the kept picture's.
    static constexpr int StepsApart = 1;

    // The picture in the file as Matches takes a frame (alpha 255); empty
    // when it cannot be read.
    static std::vector<std::uint8_t> Load(const std::string& path, int& width, int& height);

    // Writes frame (as Matches takes it) as an RGB PNG; false when it cannot.
    static bool Save(const std::string& path, const std::vector<std::uint8_t>& frame, int width, int height);
};
}
