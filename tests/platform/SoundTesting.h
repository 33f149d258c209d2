#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/SoundSystem.h"

namespace Testing
{
// A sound system with room for 16 instances and the bank at bankPath loaded.
inline std::unique_ptr<VantorEngine::Platform::SoundSystem> MakeSoundSystem(const std::string& bankPath,
                                                                            VantorEngine::Platform::SoundBank*& bank)
{
    using VantorEngine::Platform::SoundSystem;
    std::unique_ptr<SoundSystem> system;
    SoundSystem::Create(system, SoundSystem::HeaderVersion);
    system->Initialize(16);
    system->LoadBankFile(bankPath, bank);
    return system;
}

// Creates and starts one instance of the event at path.
inline VantorEngine::Platform::SoundEventInstance* StartEvent(VantorEngine::Platform::SoundSystem& system,
                                                              const std::string& path)
{
    using VantorEngine::Platform::SoundResult;
    VantorEngine::Platform::SoundEventDescription* description = nullptr;
    VantorEngine::Platform::SoundEventInstance* instance = nullptr;
    EXPECT_EQ(system.GetEvent(path, description), SoundResult::Ok) << path;
    EXPECT_EQ(description->CreateInstance(instance), SoundResult::Ok) << path;
    EXPECT_EQ(instance->Start(), SoundResult::Ok) << path;
    return instance;
}

// The bus at path, which the test's bank defines.
inline VantorEngine::Platform::SoundBus& GetBus(VantorEngine::Platform::SoundSystem& system, const std::string& path)
{
    VantorEngine::Platform::SoundBus* bus = nullptr;
    EXPECT_EQ(system.GetBus(path, bus), VantorEngine::Platform::SoundResult::Ok) << path;
    return *bus;
}
}
