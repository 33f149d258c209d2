#include "engine/platform/SoundSample.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/SoundConverter.h"

namespace VantorEngine::Platform
{
namespace
{
// The game's sounds are short loops and effects. A bigger file is none of
// them; reading it would only take time.
constexpr std::size_t MaximumFileSize = 8 << 20;
const char* const TooLong = "decodes to over 30 MiB, 3 minutes of 44.1 kHz stereo";

// The decoded sound, or why there is none.
struct Decoded
{
    std::vector<std::uint8_t> Samples;
    std::string Problem;
};

Decoded Failed(std::string problem)
{
    return {{}, std::move(problem)};
}

Decoded Finished(SoundConverter& converter)
{
    if (!converter.Finish())
        return Failed(TooLong);
    return {converter.TakeConverted(), ""};
}

std::uint32_t LittleEndian32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t byte = 4; byte-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + byte]);
    return value;
}

// SDL's reader allocates whatever length a chunk states before it finds the
// file shorter, so every chunk is measured against the file first. Why the
// file is refused, or empty when its chunks fit.
std::string ChunkPastTheEnd(const std::string& wav)
{
    constexpr std::size_t FirstChunk = 12;
    constexpr std::size_t ChunkHeader = 8;
    for (std::size_t at = FirstChunk; at + ChunkHeader <= wav.size();)
    {
        const std::uint32_t length = LittleEndian32(wav, at + 4);
        const std::size_t left = wav.size() - at - ChunkHeader;
        if (length > left)
            return "its \"" + wav.substr(at, 4) + "\" chunk states " + std::to_string(length) +
                   " bytes, but the file holds " + std::to_string(left) + " more";
        // Chunks start on even offsets.
        at += ChunkHeader + length + (length & 1);
    }
    return "";
}

// The whole file is in memory, its size bounded and its chunks measured;
// only its conversion to the output's rate and channels can grow past the
// bound.
Decoded DecodeWav(const std::string& wav)
{
    const std::string problem = ChunkPastTheEnd(wav);
    if (!problem.empty())
        return Failed(problem);
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &spec, &buffer, &length))
        return Failed(SDL_GetError());
    const std::unique_ptr<Uint8, void (*)(void*)> held(buffer, SDL_free);
    SoundConverter converter(spec.format, spec.channels, spec.freq, SoundSample::MaximumBytes);
    if (!converter.IsOpen())
        return Failed(SDL_GetError());
    const double frames = static_cast<double>(length) / (SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels);
    if (!converter.Expect(frames) || !converter.Put(buffer, length))
        return Failed(TooLong);
    return Finished(converter);
}

// The file's bytes, read by the Ogg Vorbis decoder through the callbacks
// below as it would read the file.
struct MemorySource
{
    const std::string& Bytes;
    std::size_t At;
};

std::size_t ReadSource(void* into, std::size_t size, std::size_t count, void* source)
{
    MemorySource& memory = *static_cast<MemorySource*>(source);
    if (size == 0)
        return 0;
    const std::size_t whole = std::min(count, (memory.Bytes.size() - memory.At) / size);
    std::memcpy(into, memory.Bytes.data() + memory.At, whole * size);
    memory.At += whole * size;
    return whole;
}

int SeekSource(void* source, ogg_int64_t offset, int whence)
{
    MemorySource& memory = *static_cast<MemorySource*>(source);
    const auto size = static_cast<ogg_int64_t>(memory.Bytes.size());
    const ogg_int64_t from = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(memory.At) : size;
    if (offset < -from || offset > size - from)
        return -1;
    memory.At = static_cast<std::size_t>(from + offset);
    return 0;
}

long TellSource(void* source)
{
    return static_cast<long>(static_cast<MemorySource*>(source)->At);
}

// Decoded piece by piece: a file whose stated length is short but whose
// data runs on is still stopped at the bound.
Decoded DecodeOggVorbis(const std::string& ogg)
{
    MemorySource source{ogg, 0};
    OggVorbis_File file;
    if (ov_open_callbacks(&source, &file, nullptr, 0, {ReadSource, SeekSource, nullptr, TellSource}) != 0)
        return Failed("not Ogg Vorbis, or damaged");
    const std::unique_ptr<OggVorbis_File, int (*)(OggVorbis_File*)> held(&file, ov_clear);
    const int channels = ov_info(&file, -1)->channels;
    const long rate = ov_info(&file, -1)->rate;
    SoundConverter converter(AUDIO_S16LSB, channels, static_cast<int>(rate), SoundSample::MaximumBytes);
    if (!converter.IsOpen())
        return Failed(SDL_GetError());
    const ogg_int64_t stated = ov_pcm_total(&file, -1);
    if (stated > 0 && !converter.Expect(static_cast<double>(stated)))
        return Failed(TooLong);
    char piece[4096];
    int link = 0;
    long got = 0;
    while ((got = ov_read(&file, piece, sizeof piece, 0, 2, 1, &link)) != 0)
    {
        if (got < 0)
            return Failed("damaged Ogg Vorbis data");
        const vorbis_info* info = ov_info(&file, link);
        if (info->channels != channels || info->rate != rate)
            return Failed("its channels or rate change midway");
        if (!converter.Put(reinterpret_cast<const std::uint8_t*>(piece), static_cast<std::size_t>(got)))
            return Failed(TooLong);
    }
    return Finished(converter);
}

// The file is read whole, never waiting on it, and decoded from memory.
Decoded Decode(const std::string& path)
{
    const Files::Reading reading = Files::ReadFile(path, MaximumFileSize);
    if (reading.Result != Files::Reading::Outcome::Read)
        return Failed(reading.Why);
    const std::string start = reading.Contents.substr(0, 4);
    if (start == "OggS")
        return DecodeOggVorbis(reading.Contents);
    if (start == "RIFF")
        return DecodeWav(reading.Contents);
    return Failed("neither Ogg Vorbis nor WAV");
}
}

std::unique_ptr<SoundSample> SoundSample::Load(const std::string& path)
{
    Decoded decoded = Decode(path);
    if (decoded.Problem.empty() && decoded.Samples.empty())
        decoded.Problem = "holds no sound";
    if (!decoded.Problem.empty())
    {
        Log::Line("Could not load the sound file \"" + path + "\": " + decoded.Problem);
        return nullptr;
    }
    return std::make_unique<SoundSample>(std::move(decoded.Samples));
}

SoundSample::SoundSample(std::vector<std::uint8_t> samples) : Samples(std::move(samples))
{
    // Played from here, never freed by the mixer.
    Chunk.allocated = 0;
    Chunk.abuf = Samples.data();
    Chunk.alen = static_cast<Uint32>(Samples.size());
    Chunk.volume = MIX_MAX_VOLUME;
}
}
