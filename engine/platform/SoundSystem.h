#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/SoundBank.h"
#include "engine/platform/SoundBus.h"
#include "engine/platform/SoundEventDescription.h"
#include "engine/platform/SoundEventInstance.h"
#include "engine/platform/SoundResult.h"

namespace VantorEngine::Platform
{
// The sound layer's root: it owns the loaded banks, the buses and events they
// define and every event instance. It plays no audio; it keeps the state the
// game sets so that the game runs the same and tests can see what plays.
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
    // definition.
    SoundResult LoadBankFile(const std::string& path, SoundBank*& bank);
    SoundResult GetBus(const std::string& path, SoundBus*& bus);
    SoundResult GetEvent(const std::string& path, SoundEventDescription*& description);
    SoundResult CreateInstance(const SoundEventDescription& description, SoundEventInstance*& instance);

    SoundResult UnloadBank(SoundBank& bank);
    SoundResult UnloadAll();

    // Destroys the released instances that have ended.
    SoundResult Update();

    // What plays, for tests and tools.
    std::size_t GetInstanceCount() const { return Instances.size(); }
    const SoundEventInstance& GetInstance(std::size_t index) const { return *Instances[index]; }
    // Playing and not silenced by its own pause or volume, nor by its bus.
    bool IsHeard(const SoundEventInstance& instance) const;

private:
    SoundSystem() = default;

    void AddDefinitions(const SoundBank& bank);

    int MaxInstances = 0;
    std::unordered_map<std::string, std::unique_ptr<SoundBank>> Banks;
    std::unordered_map<std::string, std::unique_ptr<SoundBus>> Buses;
    std::unordered_map<std::string, std::unique_ptr<SoundEventDescription>> Events;
    // Last, so instances go before the descriptions they refer to.
    std::vector<std::unique_ptr<SoundEventInstance>> Instances;
};
}
