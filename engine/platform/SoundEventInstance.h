#pragma once

#include "engine/platform/SoundChannel.h"
#include "engine/platform/SoundResult.h"

namespace VantorEngine::Platform
{
class SoundEventDescription;

// One playing (or stopped) copy of a sound event. The system owns it; after
// Release the system destroys it once it has ended: a one-shot when it has
// played to its end (at the next update when it has no sound), an event that
// does not end by itself only after it was stopped.
//
// An event with a sound file plays on a mixing channel of its own, heard at
// its volume times its bus's fader, silent while the bus is muted, held while
// it or its bus is paused. A start while paused begins the sound when the
// pause ends.
class SoundEventInstance
{
public:
    // channel is empty for an event without sound or without an output.
    SoundEventInstance(const SoundEventDescription& description, SoundChannel channel);

    // Starts from the beginning; fails with InvalidHandle once the instance
    // was released.
    SoundResult Start();
    // Stops at once: this layer has no fade-outs.
    void Stop();
    void SetPaused(bool paused);
    void SetVolume(float volume);
    void Release();

    // Brings the channel in line with this instance and its bus; the system
    // calls it when the bus changes.
    void UpdateChannel();

    // Started, not stopped, and for a sounding one-shot not yet at its end.
    bool IsPlaying() const;
    bool IsPaused() const { return Paused; }
    bool IsReleased() const { return Released; }
    float GetVolume() const { return Volume; }
    // Playing and not silenced by its own pause or volume, nor by its bus.
    bool IsHeard() const;
    // True when a released instance may be destroyed.
    bool HasEnded() const;
    const SoundEventDescription& GetDescription() const { return Description; }

private:
    bool IsHeldByPause() const;
    float GetHeardVolume() const;

    const SoundEventDescription& Description;
    SoundChannel Channel;
    bool Playing = false;
    // Started while paused: the sound has yet to begin.
    bool WaitingToSound = false;
    bool Paused = false;
    bool Released = false;
    float Volume = 1.0f;
};
}
