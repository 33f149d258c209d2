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

    SteppedLevel(const std::string& file, std::vector<Step> steps);

    void Update() override;

    // The same step count times over.
    static std::vector<Step> Repeat(std::size_t count, const Step& step);

    std::size_t GetFramesRun() const;

private:
    std::vector<Step> Steps;
    std::size_t FramesRun = 0;
};
}
