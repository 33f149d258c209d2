/*
 * Tests the helpers that hold drawn pictures against kept ones: picture files compared with a
 * small tolerance, and frame hashes compared exactly. The first two tests use tiny made-up
 * pictures in a temporary folder and follow a file from being written to being compared. The third
 * loads kept scenes from the source tree, finds a sprite in each, damages a copy in a known way
 * and asks whether the comparison notices. Switch decides between writing and comparing, so these
 * tests set or clear it before they call a helper. The last test maps rasteriser version texts to
 * folders.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/FrameHashes.h"
#include "tests/support/ReferencePicture.h"
#include "tests/support/ReferenceSet.h"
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

// Every call makes its own FrameHashes, so it stands for a whole run that draws frame 1 alone. The
// file name is relative, so the caller must have its TemporaryFolder in place first.
bool HashesMatch(const std::vector<std::uint8_t>& picture)
{
    FrameHashes hashes("kept.hashes");
    hashes.Check(1, picture, Side, Side);
    return hashes.Matches();
}
}

TEST(References, AreWrittenOnlyWhenTheSwitchIsExactlyOne)
{
    // Writes says both whether white may replace the kept black picture and what the comparisons
    // must answer, since white matches only once it has been kept.
    struct Case
    {
        const char* Name;
        std::optional<std::string> Value;
        bool Writes;
    };
    // The values that must not write include near misses of "1": a trailing space, a doubled
    // digit, and words that elsewhere often mean yes.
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
            // Black is kept first under "1". These are assertions because without a kept black
            // picture the white one would have nothing to differ from, and the checks below would
            // prove nothing.
            ASSERT_TRUE(ReferencePicture::Matches("kept.png", black, Side, Side));
            ASSERT_TRUE(HashesMatch(black));
        }
        {
            // With "11", white is held against the kept black and fails; with "1", white is
            // written over it and passes. The block ends here so that the value is gone before the
            // last comparison.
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
    // The pixels take 16 bytes, so this is byte 14: the blue of the last pixel. A hash that
    // stopped early or skipped a channel would miss it.
    offByOne[Side * Side * 4 - 2] = 129;
    std::vector<std::uint8_t> otherAlpha = grey;
    // Byte 3 is the alpha of the first pixel, which the hash has to leave out.
    otherAlpha[3] = 0;
    EXPECT_NE(FrameHashes::Of(offByOne), FrameHashes::Of(grey));
    EXPECT_EQ(FrameHashes::Of(otherAlpha), FrameHashes::Of(grey)) << "the screen shows no alpha";

    EXPECT_FALSE(HashesMatch(grey)) << "no file";
    // A line holds the frame number, a space and the hash in hexadecimal. std::hex stays set on
    // the stream, so it covers the second hash too, while the frame numbers are plain text and
    // unaffected.
    std::ofstream("kept.hashes") << "1 " << std::hex << FrameHashes::Of(grey) << "\n2 " << FrameHashes::Of(grey)
                                 << "\n";
    FrameHashes run("kept.hashes");
    run.Check(1, grey, Side, Side);
    // Asking for the result does not end the run: frame 2 is added to the same object below, which
    // then fails for its content and no longer for its absence.
    EXPECT_FALSE(run.Matches()) << "frame 2 not drawn";
    run.Check(2, offByOne, Side, Side);
    const testing::AssertionResult differing = run.Matches();
    EXPECT_FALSE(differing);
    EXPECT_NE(std::string(differing.message()).find("1 drawn frames differ, the first frame 2"), std::string::npos)
        << differing.message();
    // The saved picture is named after the hash file and the differing frame, and lies in
    // GoogleTest's temporary directory, hence the removal by hand.
    const std::string saved = testing::TempDir() + "kept-2.png";
    EXPECT_TRUE(ReferencePicture::Matches(saved, offByOne, Side, Side));
    std::remove(saved.c_str());

    // A new object is needed, as the earlier run has already recorded a differing frame 2.
    FrameHashes again("kept.hashes");
    again.Check(1, grey, Side, Side);
    again.Check(2, grey, Side, Side);
    EXPECT_TRUE(again.Matches());
}

namespace
{
// A picture as FrameCapture reads it, with its pixels addressed from the top
// as the kept PNG shows them.
struct Frame
{
    std::vector<std::uint8_t> Bytes;
    int Width = 0;
    int Height = 0;

    // Rows are stored bottom first, so y is turned over: in a picture 4 wide and 3 high, At(1, 0)
    // is byte (2 * 4 + 1) * 4 = 36. Nothing checks the range, so callers keep x and y inside the
    // picture.
    std::uint8_t* At(int x, int y) { return &Bytes[(static_cast<std::size_t>(Height - 1 - y) * Width + x) * 4]; }
    // Three channels are compared and alpha is ignored; Paint likewise leaves the alpha byte as it
    // was.
    bool Same(int x, int y, const std::uint8_t* colour) { return std::equal(colour, colour + 3, At(x, y)); }
    void Paint(int x, int y, const std::array<std::uint8_t, 3>& colour) { std::copy(colour.begin(), colour.end(), At(x, y)); }
};

using Colour = std::array<std::uint8_t, 3>;

// A sprite as the picture shows it: a rectangle of one colour at least 3
// pixels each way, whose top edge stands out against what lies behind it.
struct Sprite
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    Colour Own{};
    Colour Behind{};
};

Colour ColourAt(Frame& frame, int x, int y)
{
    const std::uint8_t* at = frame.At(x, y);
    return {at[0], at[1], at[2]};
}

// One channel more than 8 apart is enough: 100 against 109 stands out, 100 against 108 does not.
// The margin keeps the faults visible, since even a half mix of two such colours lies at least 4
// steps from either, beyond the one step allowed.
bool StandsOut(const Colour& a, const Colour& b)
{
    for (int channel = 0; channel < 3; ++channel)
        if (std::abs(a[channel] - b[channel]) > 8)
            return true;
    return false;
}

// Scans from the top row down and from left to right, and returns the first rectangle that fits.
// An empty result means that no pixel led to one.
std::optional<Sprite> FindSprite(Frame& frame)
{
    // Starts at row 1 because every candidate is compared with the pixel above it.
    for (int y = 1; y < frame.Height; ++y)
        for (int x = 0; x < frame.Width; ++x)
        {
            Sprite sprite{x, y, 0, 0, ColourAt(frame, x, y), ColourAt(frame, x, y - 1)};
            if (!StandsOut(sprite.Own, sprite.Behind))
                continue;
            // The width grows while the row keeps the sprite's colour and the row above keeps the
            // colour behind, so the whole top edge lies against one background colour.
            while (x + sprite.Width < frame.Width && frame.Same(x + sprite.Width, y, sprite.Own.data()) &&
                   frame.Same(x + sprite.Width, y - 1, sprite.Behind.data()))
                ++sprite.Width;
            // Takes the sprite by reference and runs after the width is settled, so a row counts
            // only if it has the sprite's colour over the full width.
            const auto rowIsSprite = [&](int row) {
                for (int column = x; column < x + sprite.Width; ++column)
                    if (!frame.Same(column, row, sprite.Own.data()))
                        return false;
                return true;
            };
            while (y + sprite.Height < frame.Height && rowIsSprite(y + sprite.Height))
                ++sprite.Height;
            // Three rows leave sprite on both sides of the seam painted later: at height 3 the
            // seam is row 1. The free column on the right is what moving the sprite by one pixel
            // needs; without it Paint would run past the row.
            if (sprite.Width >= 3 && sprite.Height >= 3 && x + sprite.Width < frame.Width)
                return sprite;
        }
    return std::nullopt;
}

void PaintSprite(Frame& frame, const Sprite& sprite, int shift, const Colour& colour)
{
    for (int y = sprite.Top; y < sprite.Top + sprite.Height; ++y)
        for (int x = sprite.Left; x < sprite.Left + sprite.Width; ++x)
            frame.Paint(x + shift, y, colour);
}

// Clamping matters at the ends of the range: 255 + 1 stays 255, where a plain cast would wrap to 0
// and turn one step into a difference of 255.
std::uint8_t Channel(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// Each channel of the sprite's colour put through a blend with what is behind.
Colour Blended(const Sprite& sprite, int (*blend)(int own, int behind))
{
    // The blend works in int, so 200 + 100 reaches Channel as 300 and becomes 255.
    Colour colour{};
    for (int channel = 0; channel < 3; ++channel)
        colour[channel] = Channel(blend(sprite.Own[channel], sprite.Behind[channel]));
    return colour;
}

// Every pixel of the picture moved by steps in the channel.
void ShiftChannel(Frame& frame, int channel, int steps)
{
    // Starting at the channel's own byte and going on by 4 stays in that channel: channel 2 visits
    // bytes 2, 6, 10 and so on.
    for (std::size_t at = static_cast<std::size_t>(channel); at < frame.Bytes.size(); at += 4)
        frame.Bytes[at] = Channel(frame.Bytes[at] + steps);
}
}

// The kept pictures allow each channel one step, which is how Mesa 25 draws
// them apart from Mesa 22; they still fail on every fault they exist to catch.
TEST(References, KeptPicturesAllowOneStepAndCatchEveryFault)
{
    struct Case
    {
        const char* Name;
        std::function<void(Frame&, const Sprite&)> Apply;
        bool Passes;
    };
    const Case cases[] = {
        {"as kept", [](Frame&, const Sprite&) {}, true},
        {"one step lower in blue along a row, as Mesa 25 draws",
         [](Frame& frame, const Sprite& sprite) {
             for (int x = 0; x < frame.Width; ++x)
                 frame.At(x, sprite.Top)[2] = Channel(frame.At(x, sprite.Top)[2] - 1);
         },
         true},
        {"every channel one step higher", [](Frame& frame, const Sprite&) {
             for (int channel = 0; channel < 3; ++channel)
                 ShiftChannel(frame, channel, 1);
         }, true},
        {"every channel one step lower", [](Frame& frame, const Sprite&) {
             for (int channel = 0; channel < 3; ++channel)
                 ShiftChannel(frame, channel, -1);
         }, true},
        {"red two steps higher", [](Frame& frame, const Sprite&) { ShiftChannel(frame, 0, 2); }, false},
        {"a seam one row high through a sprite",
         [](Frame& frame, const Sprite& sprite) {
             for (int x = sprite.Left; x < sprite.Left + sprite.Width; ++x)
                 frame.Paint(x, sprite.Top + sprite.Height / 2, sprite.Behind);
         },
         false},
        {"a sprite missing",
         [](Frame& frame, const Sprite& sprite) { PaintSprite(frame, sprite, 0, sprite.Behind); }, false},
        {"a sprite one pixel to the right",
         [](Frame& frame, const Sprite& sprite) {
             // The old place is covered first and the sprite painted second. In the other order
             // the background would wipe out all but the last column of the moved sprite.
             PaintSprite(frame, sprite, 0, sprite.Behind);
             PaintSprite(frame, sprite, 1, sprite.Own);
         },
         false},
        {"a sprite added onto what is behind it instead of laid over it",
         [](Frame& frame, const Sprite& sprite) {
             PaintSprite(frame, sprite, 0, Blended(sprite, [](int own, int behind) { return own + behind; }));
         },
         false},
        {"a sprite laid half see-through instead of opaque",
         [](Frame& frame, const Sprite& sprite) {
             PaintSprite(frame, sprite, 0, Blended(sprite, [](int own, int behind) { return (own + behind) / 2; }));
         },
         false},
    };
    // Must stay unset for the whole test: with the switch at "1", Matches would write the damaged
    // pictures over the kept ones in the source tree.
    const Testing::ScopedVariable comparing(Switch, std::nullopt);
    const std::string folder = std::string(QUIETMOOR_SOURCE_DIR) + "/tests/levelcomponents/references/";
    for (const char* name : {"MixedScene.png", "LevelScene.png"})
    {
        Frame kept;
        // Load also fills in the width and height, which At needs; an empty result means there is
        // no picture to search.
        kept.Bytes = ReferencePicture::Load(folder + name, kept.Width, kept.Height);
        ASSERT_FALSE(kept.Bytes.empty()) << name;
        const std::optional<Sprite> sprite = FindSprite(kept);
        ASSERT_TRUE(sprite) << "no sprite found in " << name;
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(name) + ": " + c.Name);
            // Each case damages a fresh copy, so faults do not add up from one case to the next.
            Frame drawn = kept;
            c.Apply(drawn, *sprite);
            EXPECT_EQ(static_cast<bool>(ReferencePicture::Matches(folder + name, drawn.Bytes, drawn.Width, drawn.Height)),
                      c.Passes);
        }
    }
}

// Each rasteriser that draws differently keeps its own frame hashes.
TEST(References, FrameHashesAreKeptPerRasteriser)
{
    struct Case
    {
        const char* Version;
        const char* Folder;
    };
    // The folder follows from the whole major number after "Mesa ": 220 must not be taken for 22,
    // whose hashes lie in the top folder. A text without Mesa, or with no number after it, goes to
    // "other/".
    const Case cases[] = {
        {"4.5 (Compatibility Profile) Mesa 22.3.6", ""},
        {"4.5 (Compatibility Profile) Mesa 25.0.7-2+deb13u1", "mesa-25/"},
        {"4.6 (Compatibility Profile) Mesa 24.2.8-1~bpo12+1", "mesa-24/"},
        {"3.0 Mesa 220.1", "mesa-220/"},
        {"4.6.0 NVIDIA 550.54.14", "other/"},
        {"4.5 Mesa ", "other/"},
        {"", "other/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Testing::ReferenceSet::FolderFor(c.Version), c.Folder) << c.Version;
}
