/*
 * Runs a state in the engine's main loop for a set number of frames, ending the run from its own
 * update.
 */
#include "tests/support/Stage.h"

#include <utility>

#include "engine/modules/Engine.h"

namespace Testing
{
Stage::Stage(std::string name) : EmptyState(std::move(name))
{
}

void Stage::Run(int frames)
{
    Frame = 0;
    LastFrame = frames;
    VantorEngine::Modules::GameStateManager& manager = VantorEngine::GlobalEngine->GetGameStateManager();
    // The run before ended by setting Quit, so Continue is set again first.
    manager.SetAction(VantorEngine::Modules::Continue);
    if (frames > 0)
        manager.Run();
}

void Stage::Update()
{
    VantorEngine::GlobalEngine->GetInput().Poll();
    UpdateAll();
    ++Frame;
    if (EachFrame)
        EachFrame(Frame);
    if (Frame >= LastFrame)
        VantorEngine::GlobalEngine->GetGameStateManager().SetAction(VantorEngine::Modules::Quit);
}
}
