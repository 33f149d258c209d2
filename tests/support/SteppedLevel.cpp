/*
 * Runs a level with an optional step before each update and a look after it, quitting when the
 * steps run out.
 */
#include "tests/support/SteppedLevel.h"

#include "engine/modules/Engine.h"

namespace Testing
{
SteppedLevel::SteppedLevel(const std::string& file, std::vector<Step> steps)
    : Level(file), Steps(std::move(steps))
{
}

void SteppedLevel::Update()
{
    ++Frame;
    const std::size_t step = static_cast<std::size_t>(Frame) - 1;
    if (step < Steps.size() && Steps[step])
        Steps[step](*this);
    Level::Update();
    if (AfterFrame)
        AfterFrame(*this);
    VantorEngine::Modules::GameStateManager& manager = VantorEngine::GlobalEngine->GetGameStateManager();
    // The quit falls in the last step's own frame: with 3 steps, frame 3 has step 2, and 2 + 1
    // reaches 3.
    if (step + 1 >= Steps.size() && manager.GetAction() == VantorEngine::Modules::Continue)
        manager.SetAction(VantorEngine::Modules::Quit);
}

std::vector<SteppedLevel::Step> SteppedLevel::Repeat(std::size_t count, const Step& step)
{
    return std::vector<Step>(count, step);
}

int SteppedLevel::GetFrame() const
{
    return Frame;
}
}
