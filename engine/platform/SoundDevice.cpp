#include "engine/platform/SoundDevice.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"
#include "engine/platform/SoundChannel.h"

namespace VantorEngine::Platform
{
namespace
{
// Frames mixed at a time: about 23 ms at 44.1 kHz, short enough for a menu
// click to feel at once.
constexpr int MixBufferFrames = 1024;
// The game's sounds are short loops and effects. A bigger file is none of
// them, and decoding it whole could take any amount of memory.
constexpr std::uintmax_t MaximumSoundFileSize = 8 << 20;
// SDL_mixer has one output and one set of channels per process: a second
// device open beside the first would hand out the same channels again.
bool OutputTaken = false;

void ReportNoDevice(const std::string& reason)
{
    Log::Line("No audio device, so no sound: " + reason);
}

void ReportUnreadable(const std::string& path, const std::string& reason)
{
    Log::Line("Could not load the sound file \"" + path + "\": " + reason);
}
}

void SoundDevice::SampleDeleter::operator()(Mix_Chunk* sample) const
{
    Mix_FreeChunk(sample);
}

SoundDevice::~SoundDevice()
{
    if (Status != State::Open)
        return;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    OutputTaken = false;
}

bool SoundDevice::Open(int channelCount)
{
    if (Status != State::Untried)
        return Status == State::Open;
    Status = State::Failed;
    if (OutputTaken)
    {
        ReportNoDevice("another sound system holds the output");
        return false;
    }
    // Audio starts on its own, apart from video: a machine without sound
    // still shows the game.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        ReportNoDevice(SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    // No format changes allowed: SDL converts to whatever the device takes,
    // so the mixed stream always has the format above.
    if (Mix_OpenAudioDevice(Frequency, AUDIO_S16SYS, OutputChannels, MixBufferFrames, nullptr, 0) != 0)
    {
        ReportNoDevice(Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(channelCount);
    for (int index = channelCount - 1; index >= 0; --index)
        FreeChannels.push_back(index);
    Status = State::Open;
    OutputTaken = true;
    return true;
}

SoundDevice::Sample SoundDevice::Load(const std::string& path) const
{
    if (Status != State::Open)
        return nullptr;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
    {
        ReportUnreadable(path, error.message());
        return nullptr;
    }
    if (size > MaximumSoundFileSize)
    {
        ReportUnreadable(path, "over 8 MiB");
        return nullptr;
    }
    Sample sample(Mix_LoadWAV(path.c_str()));
    if (!sample)
        ReportUnreadable(path, Mix_GetError());
    return sample;
}

SoundChannel SoundDevice::ClaimChannel()
{
    if (FreeChannels.empty())
        return {};
    const int index = FreeChannels.back();
    FreeChannels.pop_back();
    return SoundChannel(*this, index);
}
}
