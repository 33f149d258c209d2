#include "engine/platform/SoundConverter.h"

#include <algorithm>

#include <SDL.h>

#include "engine/platform/SoundDevice.h"

namespace VantorEngine::Platform
{
namespace
{
constexpr std::size_t OutputFrameBytes = SoundDevice::OutputChannels * sizeof(std::int16_t);
// Past the rates recordings use, SDL's resampler miscounts its buffers.
constexpr int MaximumRate = 384000;

SDL_AudioStream* OpenStream(std::uint16_t format, int channels, int rate)
{
    // SDL divides by both without a check of its own, and mixes at most 8
    // channels.
    if (channels < 1 || channels > 8 || rate < 1 || rate > MaximumRate)
    {
        SDL_SetError("%d channels at %d Hz cannot be played", channels, rate);
        return nullptr;
    }
    return SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, SoundDevice::OutputChannels,
                              SoundDevice::Frequency);
}
}

SoundConverter::SoundConverter(std::uint16_t format, int channels, int rate, std::size_t maximumBytes)
    : Stream(OpenStream(format, channels, rate)),
      // A tenth of a second of the file at a time: whatever its rate, SDL
      // never holds much more converted sound than the bound allows.
      InputPieceBytes(static_cast<std::size_t>(std::max(rate / 10, 1)) * SDL_AUDIO_BITSIZE(format) / 8 *
                      static_cast<std::size_t>(std::max(channels, 1))),
      BytesPerInputFrame(static_cast<double>(OutputFrameBytes) * SoundDevice::Frequency / std::max(rate, 1)),
      MaximumBytes(maximumBytes)
{
}

SoundConverter::~SoundConverter()
{
    SDL_FreeAudioStream(Stream);
}

bool SoundConverter::Expect(double frames)
{
    // Written so that a length that is not a number is refused.
    const double bytes = frames * BytesPerInputFrame;
    return bytes <= static_cast<double>(MaximumBytes) && MakeRoom(static_cast<std::size_t>(bytes));
}

bool SoundConverter::Put(const std::uint8_t* data, std::size_t bytes)
{
    for (std::size_t done = 0; done < bytes; done += InputPieceBytes)
    {
        const std::size_t piece = std::min(InputPieceBytes, bytes - done);
        if (SDL_AudioStreamPut(Stream, data + done, static_cast<int>(piece)) != 0 || !Drain())
            return false;
    }
    return true;
}

bool SoundConverter::Finish()
{
    return SDL_AudioStreamFlush(Stream) == 0 && Drain();
}

bool SoundConverter::Drain()
{
    const int available = SDL_AudioStreamAvailable(Stream);
    if (available <= 0)
        return true;
    if (!MakeRoom(static_cast<std::size_t>(available)))
        return false;
    const std::size_t start = Converted.size();
    Converted.resize(start + static_cast<std::size_t>(available));
    const int got = SDL_AudioStreamGet(Stream, Converted.data() + start, available);
    Converted.resize(start + static_cast<std::size_t>(std::max(got, 0)));
    return got >= 0;
}

bool SoundConverter::MakeRoom(std::size_t bytes)
{
    const std::size_t needed = Converted.size() + bytes;
    if (needed > MaximumBytes)
    {
        Converted = {};
        return false;
    }
    // Grown by hand: doubling past the bound would take up to twice it.
    if (needed > Converted.capacity())
        Converted.reserve(std::min(MaximumBytes, std::max(needed, 2 * Converted.capacity())));
    return true;
}
}
