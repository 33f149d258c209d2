#pragma once

#include <string>

#include "engine/platform/SoundResult.h"

namespace VantorEngine::Platform
{
class SoundBank;
class SoundEventInstance;
class SoundSystem;

// A sound event as a bank defines it: its path, whether it ends by itself
// (one-shot) or plays until stopped, and the bus it plays through.
class SoundEventDescription
{
public:
    SoundEventDescription(SoundSystem& system, const SoundBank* bank, std::string path, std::string busPath,
                          bool oneShot);

    // A new instance owned by the system, not yet started.
    SoundResult CreateInstance(SoundEventInstance*& instance);

    bool IsOneshot() const { return OneShot; }
    const std::string& GetPath() const { return Path; }
    const std::string& GetBusPath() const { return BusPath; }
    const SoundBank* GetBank() const { return Bank; }

private:
    SoundSystem& System;
    const SoundBank* Bank;
    std::string Path;
    std::string BusPath;
    bool OneShot;
};
}
