#pragma once

#include <string>

namespace VantorEngine::Platform
{
class SoundBank;
class SoundSystem;

// A mixing bus that event instances play through. Its pause holds every
// instance on it, its mute silences them and its fader scales their volume;
// a change is heard at once.
class SoundBus
{
public:
    SoundBus(SoundSystem& system, std::string path, const SoundBank* bank);

    void SetPaused(bool paused);
    void SetMute(bool muted);
    void SetFaderLevel(float level);

    bool IsPaused() const { return Paused; }
    bool IsMuted() const { return Muted; }
    float GetFaderLevel() const { return FaderLevel; }
    const std::string& GetPath() const { return Path; }
    // The bank that defined the bus; unloading that bank removes it.
    const SoundBank* GetBank() const { return Bank; }

private:
    SoundSystem& System;
    std::string Path;
    const SoundBank* Bank;
    bool Paused = false;
    bool Muted = false;
    float FaderLevel = 1.0f;
};
}
