/*
 * Wraps one SDL_mixer channel number that has a single holder at a time. A move passes the number
 * on and leaves -1 behind, which marks the channel as empty. Destruction, or moving another
 * channel in, returns the number to the device's free list, so the device must outlive its
 * channels.
 */
#include "engine/platform/SoundChannel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <SDL_mixer.h>

#include "engine/platform/SoundDevice.h"

namespace VantorEngine::Platform
{
SoundChannel::SoundChannel(SoundDevice& device, int index) : Device(&device), Index(index)
{
}

SoundChannel::SoundChannel(SoundChannel&& other) noexcept
    : Device(other.Device), Index(std::exchange(other.Index, -1))
{
}

SoundChannel& SoundChannel::operator=(SoundChannel&& other) noexcept
{
    if (this != &other)
    {
        // The channel held so far goes back first; overwriting its number would lose it to later
        // claims.
        HandBack();
        Device = other.Device;
        Index = std::exchange(other.Index, -1);
    }
    return *this;
}

SoundChannel::~SoundChannel()
{
    HandBack();
}

void SoundChannel::HandBack()
{
    if (IsEmpty())
        return;
    // Halted under the mixer's lock: once this returns, the mixing thread no
    // longer reads the sample, so it may be freed.
    Mix_HaltChannel(Index);
    Device->FreeChannels.push_back(Index);
    Index = -1;
}

void SoundChannel::Play(Mix_Chunk& sample, bool loop)
{
    if (!IsEmpty())
        Mix_PlayChannel(Index, &sample, loop ? -1 : 0);
}

void SoundChannel::Halt()
{
    if (!IsEmpty())
        Mix_HaltChannel(Index);
}

void SoundChannel::SetPaused(bool paused)
{
    if (IsEmpty())
        return;
    if (paused)
        Mix_Pause(Index);
    else
        Mix_Resume(Index);
}

void SoundChannel::SetVolume(float volume)
{
    if (IsEmpty())
        return;
    // Written so that NaN reads as silence.
    const float level = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    // SDL_mixer's full volume is 128, so 0.5 becomes 64 and 0.003 rounds down to silence.
    Mix_Volume(Index, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
}

bool SoundChannel::IsSounding() const
{
    return !IsEmpty() && Mix_Playing(Index) != 0;
}
}
