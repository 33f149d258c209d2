#include "engine/platform/SoundEventInstance.h"

#include "engine/platform/SoundEventDescription.h"

namespace VantorEngine::Platform
{
SoundEventInstance::SoundEventInstance(const SoundEventDescription& description) : Description(description)
{
}

SoundResult SoundEventInstance::Start()
{
    if (Released)
        return SoundResult::InvalidHandle;
    Playing = true;
    return SoundResult::Ok;
}

void SoundEventInstance::Stop()
{
    Playing = false;
}

void SoundEventInstance::SetPaused(bool paused)
{
    Paused = paused;
}

void SoundEventInstance::SetVolume(float volume)
{
    Volume = volume;
}

void SoundEventInstance::Release()
{
    Released = true;
}

bool SoundEventInstance::HasEnded() const
{
    // Nothing is heard, so a one-shot has played to its end by the next update.
    return !Playing || Description.IsOneshot();
}
}
