/*
 * Runs a level with one test step ahead of each update, picked by the number of frames already
 * run, and asks for a quit once the steps are used up.
 */
#include "tests/support/ScriptedLevel.h"

#include "engine/modules/Engine.h"

namespace Testing
{
ScriptedLevel::ScriptedLevel(const std::string& file, std::vector<Step> steps)
    : Level(file), Steps(std::move(steps))
{
}

void ScriptedLevel::Update()
{
    if (FramesRun < Steps.size())
        Steps[FramesRun](*this);
    Level::Update();
    ++FramesRun;
    VantorEngine::Modules::GameStateManager& manager = VantorEngine::GlobalEngine->GetGameStateManager();
    // An action the frame itself chose stays; only Continue gives way to Quit.
    if (FramesRun >= Steps.size() && manager.GetAction() == VantorEngine::Modules::Continue)
        manager.SetAction(VantorEngine::Modules::Quit);
}

std::vector<ScriptedLevel::Step> ScriptedLevel::Repeat(std::size_t count, const Step& step)
{
    return std::vector<Step>(count, step);
}

std::size_t ScriptedLevel::GetFramesRun() const
{
    return FramesRun;
}
}
