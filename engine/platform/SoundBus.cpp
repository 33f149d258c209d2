#include "engine/platform/SoundBus.h"

#include <utility>

namespace VantorEngine::Platform
{
SoundBus::SoundBus(std::string path, const SoundBank* bank) : Path(std::move(path)), Bank(bank)
{
}

void SoundBus::SetPaused(bool paused)
{
    Paused = paused;
}

void SoundBus::SetMute(bool muted)
{
    Muted = muted;
}

void SoundBus::SetFaderLevel(float level)
{
    FaderLevel = level;
}
}
