#pragma once

#include <memory>
#include <string>

#include "engine/platform/SoundResult.h"

namespace VantorEngine::Platform
{
class SoundBank;
class SoundBus;
class SoundEventInstance;
class SoundSample;
class SoundSystem;

// A sound event as a bank defines it: its path, whether it ends by itself
// (one-shot) or plays until stopped, the bus it plays through and the sound
// it plays, if it has one.
class SoundEventDescription
{
public:
    SoundEventDescription(SoundSystem& system, const SoundBank* bank, std::string path, std::string busPath,
                          bool oneShot, std::shared_ptr<SoundSample> sample);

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
    // Null for an event without sound, or without an audio output. Every
    // event that names the same file shares its sample.
    SoundSample* GetSample() const { return Sample.get(); }

private:
    SoundSystem& System;
    const SoundBank* Bank;
    std::string Path;
    std::string BusPath;
    bool OneShot;
    std::shared_ptr<SoundSample> Sample;
    const SoundBus* Bus = nullptr;
};
}
