/*
 * Builds small WAV files byte by byte and checks which of them SoundSample::Load accepts, and the
 * exact line it prints when it refuses one. LittleEndian writes the numbers, Chunk puts a header
 * before a body and Wav wraps the chunks, so a case can falsify one length and leave the rest well
 * formed. A second test hands Load a pipe and a character device.
 */
#include "engine/platform/SoundSample.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/CapturedOutput.h"
#include "tests/support/TemporaryFolder.h"

using VantorEngine::Platform::SoundSample;

namespace
{
// Gives the lowest size bytes of value, least significant first, as RIFF stores numbers: 8000 is
// 0x1F40, so four bytes of it are 40 1F 00 00. Size must stay within 4, since shifting a 32-bit
// value by 32 is undefined.
std::string LittleEndian(std::uint32_t value, int size)
{
    std::string bytes;
    for (int byte = 0; byte < size; ++byte)
        bytes.push_back(static_cast<char>((value >> (8 * byte)) & 0xFF));
    return bytes;
}

// The stated length is independent of the body, so a header can claim more than follows it. No pad
// byte is added after an odd body.
std::string Chunk(const std::string& id, std::uint32_t statedLength, const std::string& body)
{
    return id + LittleEndian(statedLength, 4) + body;
}

// The 16 bytes of a mono 16-bit PCM format chunk at 8 kHz.
const std::string MonoFormat = LittleEndian(1, 2) + LittleEndian(1, 2) + LittleEndian(8000, 4) +
                               LittleEndian(16000, 4) + LittleEndian(2, 2) + LittleEndian(16, 2);

// The outer length counts "WAVE" and the chunks as they really are, so it stays true even when a
// chunk's own length does not.
std::string Wav(const std::string& chunks)
{
    return "RIFF" + LittleEndian(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}
}

// A chunk's stated length is never taken on trust: one longer than the
// rest of the file would be allocated whole before the file runs out.
TEST(SoundSample, AChunkLongerThanTheFileIsRefusedBeforeItIsRead)
{
    const std::string samples(16, '\x10');
    struct Case
    {
        const char* Name;
        std::string Bytes;
        // The refusal, or null when the file plays.
        const char* Problem;
    };
    // The bytes a refusal reports are counted from just after the chunk's header: for the format
    // chunk, its own 16, the data header's 8 and 16 of samples make 40.
    const Case cases[] = {
        {"chunks that fit", Wav(Chunk("fmt ", 16, MonoFormat) + Chunk("data", 16, samples)), nullptr},
        {"an odd chunk without its pad byte at the end",
         Wav(Chunk("fmt ", 16, MonoFormat) + Chunk("data", 16, samples) + Chunk("note", 1, "x")), nullptr},
        {"a data chunk of 4 GiB", Wav(Chunk("fmt ", 16, MonoFormat) + Chunk("data", 0xFFFFFFFF, samples)),
         "its \"data\" chunk states 4294967295 bytes, but the file holds 16 more"},
        {"a format chunk of 4 GiB", Wav(Chunk("fmt ", 0xFFFFFFF0, MonoFormat) + Chunk("data", 16, samples)),
         "its \"fmt \" chunk states 4294967280 bytes, but the file holds 40 more"},
        {"a chunk one byte too long", Wav(Chunk("fmt ", 16, MonoFormat) + Chunk("data", 17, samples)),
         "its \"data\" chunk states 17 bytes, but the file holds 16 more"},
    };
    for (const Case& c : cases)
    {
        Testing::TemporaryFolder folder;
        folder.WriteFile("sound.wav", c.Bytes);
        Testing::CapturedOutput output;
        const std::unique_ptr<SoundSample> sample = SoundSample::Load("sound.wav");
        if (c.Problem)
        {
            EXPECT_EQ(sample, nullptr) << c.Name;
            EXPECT_EQ(output.Lines(),
                      std::vector<std::string>{std::string("Could not load the sound file \"sound.wav\": ") + c.Problem})
                << c.Name;
        }
        else
        {
            EXPECT_NE(sample, nullptr) << c.Name;
            EXPECT_TRUE(output.Lines().empty()) << c.Name << ": " << output.Text();
        }
    }
}

// A sound that is a pipe or a device would hold the game up, or never end.
TEST(SoundSample, WhatIsNoRegularFileIsRefusedWithoutWaiting)
{
    Testing::TemporaryFolder folder;
    // A plain open of a pipe for reading waits for a writer, and none ever comes here, so a Load
    // that did so would hang the test.
    ASSERT_EQ(mkfifo("pipe.ogg", 0600), 0);
    const std::pair<const char*, const char*> cases[] = {{"pipe.ogg", "not a regular file but a pipe"},
                                                         {"/dev/zero", "not a regular file but a character device"}};
    for (const auto& [path, why] : cases)
    {
        Testing::CapturedOutput output;
        EXPECT_EQ(SoundSample::Load(path), nullptr) << path;
        EXPECT_EQ(output.Lines(), std::vector<std::string>{"Could not load the sound file \"" + std::string(path) +
                                                           "\": " + why});
    }
}
