#pragma once

#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/modules/Engine.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TemporaryFolder.h"

namespace Testing
{
// A headless engine in a fresh working folder, with USERPROFILE pointing into
// that folder, every printed line captured and frames of a fixed 1/60 second
// that never wait.
class EngineFixture : public ::testing::Test
{
public:
    // Queues an SDL event as the window system would.
    static void PushKey(Uint32 type, SDL_Keycode key, bool repeat = false);
    static void PushWindowEvent(Uint8 kind, Uint32 windowID = 1);
    static void PushQuit();

protected:
    static constexpr double FrameTime = 1.0 / 60.0;

    EngineFixture();
    ~EngineFixture() override;

    // Replaces the engine by one that runs states (created before it, as the
    // entry point does). A window the old engine had stays with the new one.
    void MakeEngine(std::vector<VantorEngine::State*> states);

    // Runs the main loop over the engine's States until the Quit action,
    // without a window.
    void RunMainLoop();

    std::vector<std::string> LinesWithout(const std::vector<std::string>& skipped) const;

    TemporaryFolder Folder;
    // USERPROFILE points into Folder until the engine is gone.
    ScopedVariable Profile;
    CapturedOutput Output;
    std::unique_ptr<VantorEngine::Engine> Engine;
};
}
