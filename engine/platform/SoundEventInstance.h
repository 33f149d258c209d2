#pragma once

#include "engine/platform/SoundResult.h"

namespace VantorEngine::Platform
{
class SoundEventDescription;

// One playing (or stopped) copy of a sound event. The system owns it; after
// Release the system destroys it once it has ended: a one-shot at the next
// update, an event that does not end by itself only after it was stopped.
class SoundEventInstance
{
public:
    explicit SoundEventInstance(const SoundEventDescription& description);

    // Fails with InvalidHandle once the instance was released.
    SoundResult Start();
    // Stops at once: this layer has no fade-outs.
    void Stop();
    void SetPaused(bool paused);
    void SetVolume(float volume);
    void Release();

    bool IsPlaying() const { return Playing; }
    bool IsPaused() const { return Paused; }
    bool IsReleased() const { return Released; }
    float GetVolume() const { return Volume; }
    // True when a released instance may be destroyed.
    bool HasEnded() const;
    const SoundEventDescription& GetDescription() const { return Description; }

private:
    const SoundEventDescription& Description;
    bool Playing = false;
    bool Paused = false;
    bool Released = false;
    float Volume = 1.0f;
};
}
