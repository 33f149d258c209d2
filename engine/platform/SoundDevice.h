#pragma once

#include <vector>

namespace VantorEngine::Platform
{
class SoundChannel;

// The machine's audio output, through SDL_mixer: one stereo stream into which
// every sounding event instance is mixed on a channel of its own. It is opened
// only when a bank first names a sound file, so banks that only name events
// never touch the audio system. On a machine without an audio device the one
// attempt prints a line and everything goes on without sound.
class SoundDevice
{
public:
    // What the output is opened with; tests read the disk driver's file in it.
    static constexpr int Frequency = 44100;
    static constexpr int OutputChannels = 2;

    SoundDevice() = default;
    // Closes the output; every channel and sample must be gone by then.
    ~SoundDevice();

    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Opens the output with room for channelCount sounds at once. Only the
    // first call tries; later ones give its answer.
    bool Open(int channelCount);

    // A free mixing channel, or an empty one when the output is not open or
    // every channel is taken.
    SoundChannel ClaimChannel();

private:
    friend class SoundChannel;

    enum class State
    {
        Untried,
        Open,
        Failed
    };

    State Status = State::Untried;
    std::vector<int> FreeChannels;
};
}
