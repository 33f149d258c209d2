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
    if (FramesRun < Steps.size())
        Steps[FramesRun](*this);
    Level::Update();
    ++FramesRun;
    VantorEngine::Modules::GameStateManager& manager = VantorEngine::GlobalEngine->GetGameStateManager();
    if (FramesRun >= Steps.size() && manager.GetAction() == VantorEngine::Modules::Continue)
        manager.SetAction(VantorEngine::Modules::Quit);
}

std::vector<SteppedLevel::Step> SteppedLevel::Repeat(std::size_t count, const Step& step)
{
    return std::vector<Step>(count, step);
}

std::size_t SteppedLevel::GetFramesRun() const
{
    return FramesRun;
}
}
