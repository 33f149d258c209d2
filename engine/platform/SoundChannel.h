#pragma once

struct Mix_Chunk;

namespace VantorEngine::Platform
{
class SoundDevice;

// One mixing channel of the audio output, held by the event instance that
// plays on it and handed back, silenced, when that instance goes. An empty
// channel (no output, or a silent event) takes every call and never sounds.
class SoundChannel
{
public:
    SoundChannel() = default;
    SoundChannel(SoundDevice& device, int index);
    SoundChannel(SoundChannel&& other) noexcept;
    SoundChannel& operator=(SoundChannel&& other) noexcept;
    ~SoundChannel();

    bool IsEmpty() const { return Index < 0; }

    // Starts sample from its beginning, once or over and over until halted.
    void Play(Mix_Chunk& sample, bool loop);
    void Halt();
    void SetPaused(bool paused);
    // 0 is silent, 1 the sample's own level; values outside are clamped.
    void SetVolume(float volume);
    // From Play until a single play has run to its end or the channel was
    // halted; pausing does not end it.
    bool IsSounding() const;

private:
    void HandBack();

    SoundDevice* Device = nullptr;
    int Index = -1;
};
}
