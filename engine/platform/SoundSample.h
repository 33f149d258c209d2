#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL_mixer.h>

#include "engine/platform/SoundDevice.h"

namespace VantorEngine::Platform
{
// One sound file decoded whole into the output's format, so that starting an
// event never waits for a file. The sound system decodes each file once and
// every event that names it shares the sample; the mixer plays it on any
// number of channels at once. Ogg Vorbis and WAV files are read.
class SoundSample
{
public:
    // The most a file may decode to: three minutes of the output's 16-bit
    // stereo at 44.1 kHz (about 30 MiB). The game's longest music loop runs
    // 16 seconds; decoding stops at the bound, so no file, whatever it
    // declares, holds more.
    static constexpr std::size_t MaximumBytes =
        std::size_t{180} * SoundDevice::Frequency * SoundDevice::OutputChannels * sizeof(std::int16_t);

    // Decodes the file at path; null, after one printed line naming it, when
    // it is missing, over 8 MiB, neither Ogg Vorbis nor WAV, damaged, empty,
    // or decodes to more than MaximumBytes.
    static std::unique_ptr<SoundSample> Load(const std::string& path);

    explicit SoundSample(std::vector<std::uint8_t> samples);

    SoundSample(const SoundSample&) = delete;
    SoundSample& operator=(const SoundSample&) = delete;

    // What the mixer plays; it points into this sample.
    Mix_Chunk& GetChunk() { return Chunk; }
    std::size_t GetSize() const { return Samples.size(); }

private:
    std::vector<std::uint8_t> Samples;
    Mix_Chunk Chunk;
};
}
