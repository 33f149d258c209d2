/*
 * Keeps a bus's pause, mute and fader level. Each setter stores its value before it has the system
 * update the channels, which then read the new state.
 */
#include "engine/platform/SoundBus.h"

#include <utility>

#include "engine/platform/SoundSystem.h"

namespace VantorEngine::Platform
{
SoundBus::SoundBus(SoundSystem& system, std::string path, const SoundBank* bank)
    : System(system), Path(std::move(path)), Bank(bank)
{
}

void SoundBus::SetPaused(bool paused)
{
    Paused = paused;
    System.UpdateChannels();
}

void SoundBus::SetMute(bool muted)
{
    Muted = muted;
    System.UpdateChannels();
}

void SoundBus::SetFaderLevel(float level)
{
    FaderLevel = level;
    System.UpdateChannels();
}
}
