#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/DebugFlags.h"
#include "engine/modules/Engine.h"
#include "engine/modules/SoundManager.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/SoundsPlaying.h"
#include "tests/support/TemporaryFolder.h"

namespace Testing
{
// A headless engine whose sound manager has read a small bank: one looping
// ambience, one one-shot effect. Tests look at the sound layer to see what
// plays.
class SoundComponentFixture : public ::testing::Test
{
protected:
    SoundComponentFixture()
    {
        const char* profile = std::getenv("USERPROFILE");
        SavedProfile = profile ? profile : "";
        setenv("USERPROFILE", Folder.Path().c_str(), 1);
        Folder.WriteFile("sounds/Master Bank.bank", "bus Background\nbus Effects\nbus Menus\n"
                                                    "loop Background ambience_wind01\n"
                                                    "oneshot Effects item_jar_pickup01\n");
        Folder.WriteFile("sounds/Master Bank.strings.bank", "");
        Engine = std::make_unique<VantorEngine::Engine>(std::vector<VantorEngine::State*>{}, 60,
                                                        VantorEngine::DebugFlags());
        Sound = std::make_unique<VantorEngine::Modules::SoundManager>();
        Engine->SoundManager = Sound.get();
        Output.Clear();
    }

    ~SoundComponentFixture() override
    {
        if (SavedProfile.empty())
            unsetenv("USERPROFILE");
        else
            setenv("USERPROFILE", SavedProfile.c_str(), 1);
    }

    // The live instances of an event, after the layer has let go of those
    // that ended.
    int Playing(const std::string& name) const { return SoundsPlaying(*Sound, name); }

    std::string SavedProfile;
    TemporaryFolder Folder;
    CapturedOutput Output;
    std::unique_ptr<VantorEngine::Engine> Engine;
    std::unique_ptr<VantorEngine::Modules::SoundManager> Sound;
};
}
