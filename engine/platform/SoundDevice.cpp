#include "engine/platform/SoundDevice.h"

#include <string>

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
// SDL_mixer has one output and one set of channels per process: a second
// device open beside the first would hand out the same channels again.
bool OutputTaken = false;

void ReportNoDevice(const std::string& reason)
{
    Log::Line("No audio device, so no sound: " + reason);
}
}

SoundDevice::~SoundDevice()
{
    if (Status != State::Open)
        return;
    Mix_CloseAudio();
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
    // No format changes allowed: SDL converts to whatever the device takes,
    // so the mixed stream always has the format above.
    if (Mix_OpenAudioDevice(Frequency, AUDIO_S16SYS, OutputChannels, MixBufferFrames, nullptr, 0) != 0)
    {
        ReportNoDevice(Mix_GetError());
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

SoundChannel SoundDevice::ClaimChannel()
{
    if (FreeChannels.empty())
        return {};
    const int index = FreeChannels.back();
    FreeChannels.pop_back();
    return SoundChannel(*this, index);
}
}
