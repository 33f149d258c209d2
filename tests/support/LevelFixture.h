#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Level.h"
#include "engine/modules/SoundManager.h"
#include "tests/support/EngineFixture.h"

namespace Testing
{
// A level file run through the game's own main loop for a set number of
// frames; a test acts before each frame and looks at the level after it.
class ScriptedLevel : public VantorEngine::Level
{
public:
    // frame counts from 1 over the whole run, restarts included.
    using Step = std::function<void(ScriptedLevel& level, int frame)>;

    using Level::Level;

    void Update() override;

    int Frames = 1;
    Step BeforeFrame;
    Step AfterFrame;

private:
    int Frame = 0;
};

// A headless engine whose sound manager has no banks, so every sound that
// starts prints its "event:/" line and nothing plays.
class LevelFixture : public EngineFixture
{
protected:
    LevelFixture();
    ~LevelFixture() override;

    // Writes text as "Level.json" and runs it for frameCount frames of dt
    // seconds; the level is left deinitialised.
    void RunLevel(const std::string& text, int frameCount, double dt, ScriptedLevel::Step before,
                  ScriptedLevel::Step after = nullptr);

    // How many times line was printed.
    long Printed(const std::string& line) const;

    std::unique_ptr<VantorEngine::Modules::SoundManager> Sound;
};
}
