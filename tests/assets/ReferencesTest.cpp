#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ReferencePicture.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TemporaryFolder.h"

// The kept pictures are written anew only on purpose.

namespace
{
using Testing::ReferencePicture;

constexpr int Side = 2;

// A Side by Side picture as FrameCapture reads it, R, G, B, A per pixel.
std::vector<std::uint8_t> Picture(std::uint8_t grey)
{
    std::vector<std::uint8_t> picture;
    for (int pixel = 0; pixel < Side * Side; ++pixel)
        picture.insert(picture.end(), {grey, grey, grey, 255});
    return picture;
}

const char* const Switch = "QUIETMOOR_WRITE_REFERENCES";
}

TEST(References, AreWrittenOnlyWhenTheSwitchIsExactlyOne)
{
    struct Case
    {
        const char* Name;
        std::optional<std::string> Value;
        bool Writes;
    };
    const Case cases[] = {
        {"unset", std::nullopt, false}, {"0", "0", false},   {"empty", "", false},    {"yes", "yes", false},
        {"1 and a space", "1 ", false}, {"11", "11", false}, {"true", "true", false}, {"1", "1", true},
    };
    const std::vector<std::uint8_t> black = Picture(0);
    const std::vector<std::uint8_t> white = Picture(255);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Testing::TemporaryFolder folder;
        {
            const Testing::ScopedVariable writing(Switch, "1");
            ASSERT_TRUE(ReferencePicture::Matches("kept.png", black, Side, Side));
        }
        {
            const Testing::ScopedVariable writing(Switch, c.Value);
            EXPECT_EQ(static_cast<bool>(ReferencePicture::Matches("kept.png", white, Side, Side)), c.Writes);
        }
        // What is kept now: the white picture only where it was written.
        const Testing::ScopedVariable comparing(Switch, std::nullopt);
        EXPECT_EQ(static_cast<bool>(ReferencePicture::Matches("kept.png", white, Side, Side)), c.Writes);
    }
}
