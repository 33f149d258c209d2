#include "engine/platform/SoundSample.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include "engine/core/Log.h"
#include "engine/platform/SoundConverter.h"

namespace VantorEngine::Platform
{
namespace
{
// The game's sounds are short loops and effects. A bigger file is none of
// them; reading it would only take time.
constexpr std::uintmax_t MaximumFileSize = 8 << 20;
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

std::string FirstBytes(const std::string& path, std::size_t count)
{
    std::string bytes(count, '\0');
    std::ifstream file(path, std::ios::binary);
    file.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return bytes;
}

std::string WholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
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
Decoded DecodeWav(const std::string& path)
{
    const std::string wav = WholeFile(path);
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

// Decoded piece by piece: a file whose stated length is short but whose
// data runs on is still stopped at the bound.
Decoded DecodeOggVorbis(const std::string& path)
{
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0)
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

Decoded Decode(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return Failed(error.message());
    if (size > MaximumFileSize)
        return Failed("over 8 MiB");
    const std::string start = FirstBytes(path, 4);
    if (start == "OggS")
        return DecodeOggVorbis(path);
    if (start == "RIFF")
        return DecodeWav(path);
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
