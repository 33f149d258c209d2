#pragma once

#include <string>

#include "engine/platform/SoundDevice.h"
#include "engine/platform/SoundResult.h"

namespace VantorEngine::Platform
{
class SoundBank;
class SoundBus;
class SoundEventInstance;
class SoundSystem;

// A sound event as a bank defines it: its path, whether it ends by itself
// (one-shot) or plays until stopped, the bus it plays through and the sound
// it plays, if it has one.
class SoundEventDescription
{
public:
    SoundEventDescription(SoundSystem& system, const SoundBank* bank, std::string path, std::string busPath,
                          bool oneShot, SoundDevice::Sample sample);

    // A new instance owned by the system, not yet started.
    SoundResult CreateInstance(SoundEventInstance*& instance);

    // The system points the event at its bus whenever banks come or go.
    void SetBus(const SoundBus* bus) { Bus = bus; }

    bool IsOneshot() const { return OneShot; }
    const std::string& GetPath() const { return Path; }
    const std::string& GetBusPath() const { return BusPath; }
    const SoundBank* GetBank() const { return Bank; }
    // Null while no loaded bank defines the bus.
    const SoundBus* GetBus() const { return Bus; }
    // Null for an event without sound, or without an audio output.
    Mix_Chunk* GetSample() const { return Sample.get(); }

private:
    SoundSystem& System;
    const SoundBank* Bank;
    std::string Path;
    std::string BusPath;
    bool OneShot;
    SoundDevice::Sample Sample;
    const SoundBus* Bus = nullptr;
};
}
