#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/FrameHashes.h"
#include "tests/support/ReferencePicture.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TemporaryFolder.h"

// The kept pictures and frame hashes are written anew only on purpose.

namespace
{
using Testing::FrameHashes;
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

bool HashesMatch(const std::vector<std::uint8_t>& picture)
{
    FrameHashes hashes("kept.hashes");
    hashes.Check(1, picture, Side, Side);
    return hashes.Matches();
}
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
            ASSERT_TRUE(HashesMatch(black));
        }
        {
            const Testing::ScopedVariable writing(Switch, c.Value);
            EXPECT_EQ(static_cast<bool>(ReferencePicture::Matches("kept.png", white, Side, Side)), c.Writes);
            EXPECT_EQ(HashesMatch(white), c.Writes);
        }
        // What is kept now: the white picture only where it was written.
        const Testing::ScopedVariable comparing(Switch, std::nullopt);
        EXPECT_EQ(static_cast<bool>(ReferencePicture::Matches("kept.png", white, Side, Side)), c.Writes);
        EXPECT_EQ(HashesMatch(white), c.Writes);
    }
}

// A run of frame hashes fails for a single pixel one step off, for a kept
// frame that was not drawn and for a file that keeps nothing, and saves the
// first differing picture for a look.
TEST(References, FrameHashesSeeEveryPixelAndEveryFrame)
{
    const Testing::ScopedVariable comparing(Switch, std::nullopt);
    Testing::TemporaryFolder folder;
    const std::vector<std::uint8_t> grey = Picture(128);
    std::vector<std::uint8_t> offByOne = grey;
    offByOne[Side * Side * 4 - 2] = 129;
    std::vector<std::uint8_t> otherAlpha = grey;
    otherAlpha[3] = 0;
    EXPECT_NE(FrameHashes::Of(offByOne), FrameHashes::Of(grey));
    EXPECT_EQ(FrameHashes::Of(otherAlpha), FrameHashes::Of(grey)) << "the screen shows no alpha";

    EXPECT_FALSE(HashesMatch(grey)) << "no file";
    std::ofstream("kept.hashes") << "1 " << std::hex << FrameHashes::Of(grey) << "\n2 " << FrameHashes::Of(grey)
                                 << "\n";
    FrameHashes run("kept.hashes");
    run.Check(1, grey, Side, Side);
    EXPECT_FALSE(run.Matches()) << "frame 2 not drawn";
    run.Check(2, offByOne, Side, Side);
    const testing::AssertionResult differing = run.Matches();
    EXPECT_FALSE(differing);
    EXPECT_NE(std::string(differing.message()).find("1 drawn frames differ, the first frame 2"), std::string::npos)
        << differing.message();
    const std::string saved = testing::TempDir() + "kept-2.png";
    EXPECT_TRUE(ReferencePicture::Matches(saved, offByOne, Side, Side));
    std::remove(saved.c_str());

    FrameHashes again("kept.hashes");
    again.Check(1, grey, Side, Side);
    again.Check(2, grey, Side, Side);
    EXPECT_TRUE(again.Matches());
}
