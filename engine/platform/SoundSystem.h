#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/SoundBank.h"
#include "engine/platform/SoundBus.h"
#include "engine/platform/SoundDevice.h"
#include "engine/platform/SoundEventDescription.h"
#include "engine/platform/SoundEventInstance.h"
#include "engine/platform/SoundResult.h"

namespace VantorEngine::Platform
{
class SoundSample;

// The sound layer's root: it owns the loaded banks, the buses and events they
// define, every event instance and the audio output they play through. The
// output opens when a bank first names a sound file (SoundDevice); without
// one, or for events without sound, the system keeps the same state silently,
// so the game runs the same and tests can see what plays.
// Handles handed out stay valid until their bank is unloaded (buses, events)
// or the system destroys a released instance that has ended.
class SoundSystem
{
public:
    // The layer version the game is built against; Create refuses others.
    static constexpr std::uint32_t HeaderVersion = 0x00010608;

    static SoundResult Create(std::unique_ptr<SoundSystem>& system, std::uint32_t headerVersion);

    // Sets how many instances may live at once; none before this call.
    SoundResult Initialize(int maxInstances);

    // Loads a bank file by path; AlreadyLoaded hands back the bank loaded
    // before. A bus or event that an earlier bank defined keeps that bank's
    // definition. The sound files of the events it adds are decoded now, so
    // starting an event never waits for a file; a file already decoded for a
    // loaded event is shared, not decoded again.
    SoundResult LoadBankFile(const std::string& path, SoundBank*& bank);
    SoundResult GetBus(const std::string& path, SoundBus*& bus);
    SoundResult GetEvent(const std::string& path, SoundEventDescription*& description);
    SoundResult CreateInstance(const SoundEventDescription& description, SoundEventInstance*& instance);

    SoundResult UnloadBank(SoundBank& bank);
    SoundResult UnloadAll();

    // Destroys the released instances that have ended.
    SoundResult Update();

    // Brings every instance's channel in line after a bus changed.
    void UpdateChannels();

    // What plays, for tests and tools.
    std::size_t GetInstanceCount() const { return Instances.size(); }
    const SoundEventInstance& GetInstance(std::size_t index) const { return *Instances[index]; }

private:
    SoundSystem() = default;

    void AddDefinitions(const SoundBank& bank);
    std::shared_ptr<SoundSample> LoadSample(const std::string& file);
    // Lets go of the samples no event plays any more.
    void ForgetUnusedSamples();
    // Points every event at its bus, after banks came or went.
    void LinkBuses();

    int MaxInstances = 0;
    // First, so it closes after everything that plays through it is gone.
    SoundDevice Device;
    // Each file decoded, by its path; null for one that could not be, so it
    // is reported once however many events name it.
    std::unordered_map<std::string, std::shared_ptr<SoundSample>> Samples;
    std::unordered_map<std::string, std::unique_ptr<SoundBank>> Banks;
    std::unordered_map<std::string, std::unique_ptr<SoundBus>> Buses;
    std::unordered_map<std::string, std::unique_ptr<SoundEventDescription>> Events;
    // Last, so instances go before the descriptions they refer to.
    std::vector<std::unique_ptr<SoundEventInstance>> Instances;
};
}
