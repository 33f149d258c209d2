#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Testing
{
// A picture kept as a PNG beside a test, which a drawn frame must match pixel
// for pixel. With QUIETMOOR_WRITE_REFERENCES=1 set, the frame drawn now is
// written in its place instead; do so only for a change that is meant to alter
// what is drawn.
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

    // Writes frame (as Matches takes it) as an RGB PNG; false when it cannot.
    static bool Save(const std::string& path, const std::vector<std::uint8_t>& frame, int width, int height);
};
}
