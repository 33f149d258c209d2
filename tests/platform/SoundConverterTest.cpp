/*
 * Feeds samples into a converter that turns them into the output's 16-bit stereo, and checks that
 * the result stays within a byte limit set at construction. Input goes through Put, then Finish,
 * then TakeConverted, and whatever breaks the limit leaves nothing to take. Formats that cannot be
 * converted show at once, as a converter that is not open.
 */
#include "engine/platform/SoundConverter.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

using VantorEngine::Platform::SoundConverter;

namespace
{
// Room for 1000 frames of the output's 16-bit stereo.
constexpr std::size_t Bound = 4000;
}

TEST(SoundConverter, NeverHoldsMoreThanItsBound)
{
    struct Case
    {
        const char* Name;
        int Rate;
        std::size_t Frames;
        bool Fits;
    };
    // One mono frame at 4410 Hz becomes about ten output frames of 4 bytes, so 50 frames need
    // about 2000 bytes and 200 need about 8000.
    const Case cases[] = {
        {"1000 frames at the output's rate", 44100, 1000, true},
        {"1001 frames at the output's rate", 44100, 1001, false},
        {"50 frames at a tenth of it", 4410, 50, true},
        {"200 frames at a tenth of it", 4410, 200, false},
        {"a frame a second", 1, 5, false},
    };
    for (const Case& test : cases)
    {
        SoundConverter converter(AUDIO_S16LSB, 1, test.Rate, Bound);
        ASSERT_TRUE(converter.IsOpen()) << test.Name;
        const std::vector<std::uint8_t> mono(test.Frames * 2, 0x10);
        EXPECT_EQ(converter.Put(mono.data(), mono.size()) && converter.Finish(), test.Fits) << test.Name;
        const std::vector<std::uint8_t> converted = converter.TakeConverted();
        EXPECT_LE(converted.capacity(), Bound) << test.Name;
        EXPECT_EQ(converted.empty(), !test.Fits) << test.Name;
        // Only equal rates give an exact size, since resampling may round.
        if (test.Fits && test.Rate == 44100)
        {
            EXPECT_EQ(converted.size(), test.Frames * 4) << test.Name;
        }
    }
}

TEST(SoundConverter, AStatedLengthPastTheBoundIsRefusedBeforeConverting)
{
    SoundConverter converter(AUDIO_S16LSB, 2, 44100, Bound);
    EXPECT_TRUE(converter.Expect(1000.0));
    EXPECT_FALSE(converter.Expect(1001.0));
    // NaN compares false with every number, so a plain "greater than" test would let it through.
    EXPECT_FALSE(converter.Expect(std::nan("")));
}

TEST(SoundConverter, RefusesWhatSDLCannotConvert)
{
    struct Case
    {
        int Channels;
        int Rate;
    };
    for (const Case& test : {Case{0, 44100}, Case{9, 44100}, Case{-1, 44100}, Case{2, 0}, Case{2, -8000},
                            Case{2, 6776655}})
    {
        EXPECT_FALSE(SoundConverter(AUDIO_S16LSB, test.Channels, test.Rate, Bound).IsOpen())
            << test.Channels << " channels at " << test.Rate << " Hz";
    }
}
