#pragma once

#include <functional>
#include <string>

#include "tests/support/EmptyState.h"

namespace Testing
{
// A screen the engine's own main loop runs, so components that ask the
// game-state manager for the current State find this one. A test fills it,
// lists it in the engine and calls Run: each frame polls input and updates
// the entities and level components, as a screen does, then calls EachFrame.
// After a run the stage stays the current State, so the test can go on
// driving it (sending events, activating menus) between runs.
class Stage : public EmptyState
{
public:
    explicit Stage(std::string name = "Stage");

    // Frame 1, 2, ... of the current run, after the updates.
    std::function<void(int frame)> EachFrame;

    // Runs frames frames and quits, leaving the content as it stands. The
    // engine's State list must hold this stage first; a switch to it again
    // (by name or restart) goes on counting.
    void Run(int frames);

    void Update() override;

private:
    int Frame = 0;
    int LastFrame = 0;
};
}
