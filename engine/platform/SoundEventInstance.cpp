/*
 * Turns the state of an instance and its bus into calls on a mixing channel. Start, SetPaused and
 * SetVolume change their fields and then run UpdateChannel, which begins a waiting sound once no
 * pause holds it, or pauses and resumes one already begun. The queries combine these fields with
 * what the channel reports.
 */
#include "engine/platform/SoundEventInstance.h"

#include <utility>

#include "engine/platform/SoundBus.h"
#include "engine/platform/SoundEventDescription.h"
#include "engine/platform/SoundSample.h"

namespace VantorEngine::Platform
{
namespace
{
// Levels below zero, and NaN, are silence.
float NonNegative(float level)
{
    return level > 0.0f ? level : 0.0f;
}
}

SoundEventInstance::SoundEventInstance(const SoundEventDescription& description, SoundChannel channel)
    : Description(description), Channel(std::move(channel))
{
}

SoundResult SoundEventInstance::Start()
{
    if (Released)
        return SoundResult::InvalidHandle;
    Playing = true;
    WaitingToSound = true;
    UpdateChannel();
    return SoundResult::Ok;
}

void SoundEventInstance::Stop()
{
    Playing = false;
    WaitingToSound = false;
    Channel.Halt();
}

void SoundEventInstance::SetPaused(bool paused)
{
    Paused = paused;
    UpdateChannel();
}

void SoundEventInstance::SetVolume(float volume)
{
    Volume = volume;
    UpdateChannel();
}

void SoundEventInstance::Release()
{
    Released = true;
}

void SoundEventInstance::UpdateChannel()
{
    if (!Playing || Channel.IsEmpty())
        return;
    // Set before Play, so the sound does not begin at a volume left on the channel by earlier use.
    Channel.SetVolume(GetHeardVolume());
    const bool held = IsHeldByPause();
    if (!WaitingToSound)
        Channel.SetPaused(held);
    else if (!held)
    {
        Channel.Play(Description.GetSample()->GetChunk(), !Description.IsOneshot());
        WaitingToSound = false;
    }
}

bool SoundEventInstance::IsPlaying() const
{
    // A sound still waiting for a pause to end is not sounding either; without the WaitingToSound
    // test it would pass for finished.
    const bool playedThrough = !Channel.IsEmpty() && !WaitingToSound && !Channel.IsSounding();
    return Playing && !playedThrough;
}

bool SoundEventInstance::IsHeard() const
{
    return IsPlaying() && !IsHeldByPause() && GetHeardVolume() > 0.0f;
}

bool SoundEventInstance::HasEnded() const
{
    // Nothing is heard of a one-shot without sound, so it has played to its
    // end by the next update.
    return !IsPlaying() || (Description.IsOneshot() && Channel.IsEmpty());
}

bool SoundEventInstance::IsHeldByPause() const
{
    const SoundBus* bus = Description.GetBus();
    return Paused || (bus && bus->IsPaused());
}

float SoundEventInstance::GetHeardVolume() const
{
    // An event whose bus no loaded bank defines has nowhere to be heard.
    const SoundBus* bus = Description.GetBus();
    // Volume 0.5 on a fader at 0.5 is heard at 0.25. Each is cut off at zero before multiplying,
    // or two negative levels would give an audible one.
    return bus && !bus->IsMuted() ? NonNegative(Volume) * NonNegative(bus->GetFaderLevel()) : 0.0f;
}
}
