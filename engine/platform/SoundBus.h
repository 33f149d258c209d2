#pragma once

#include <string>

namespace VantorEngine::Platform
{
class SoundBank;

// A mixing bus that event instances play through. It keeps the paused, muted
// and fader state the game sets; there is no audio behind it.
class SoundBus
{
public:
    SoundBus(std::string path, const SoundBank* bank);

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
    std::string Path;
    const SoundBank* Bank;
    bool Paused = false;
    bool Muted = false;
    float FaderLevel = 1.0f;
};
}
