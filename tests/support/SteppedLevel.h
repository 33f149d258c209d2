#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Level.h"

namespace Testing
{
// A level file as the game-state manager runs it, with a test's step before
// each frame: a step sees the level as the frames before it left it and acts
// through the engine as the player would. The manager is told to quit after
// the frame that follows the last step (after the first frame when there are
// none), unless a frame has chosen another action meanwhile.
class SteppedLevel : public VantorEngine::Level
{
public:
    using Step = std::function<void(SteppedLevel&)>;

    // An empty step lets its frame run untouched.
    SteppedLevel(const std::string& file, std::vector<Step> steps);

    void Update() override;

    // The same step count times over.
    static std::vector<Step> Repeat(std::size_t count, const Step& step);

    // The frame under way, counted from 1 over the whole run, restarts
    // included; after the run, the number of frames run.
    int GetFrame() const;

    // A look at the level after each frame, before the game-state manager
    // acts on what the frame chose.
    Step AfterFrame;

private:
    std::vector<Step> Steps;
    int Frame = 0;
};
}
