/*
 * Gives each benchmark an engine to run on, in its own scratch folder with log output swallowed,
 * and builds simple box entities for it. The constructor makes the engine with Stage as its only
 * state; RunAsCurrentState then hands Stage a body, which its Update runs once inside the main
 * loop before asking to quit. Within such a body RunFrame steps the scene by hand, so the timing
 * loop decides how many frames pass.
 */
#include "bench/BenchEngine.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

#include <SDL.h>

#include "engine/components/Collision.h"
#include "engine/components/Physics.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"

namespace Bench
{
BenchEngine::ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quietmoor-bench-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so afterwards pattern holds the real folder name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("Cannot make a scratch folder like " + pattern);
    Path = pattern;
}

BenchEngine::ScratchFolder::~ScratchFolder()
{
    Remove();
}

void BenchEngine::ScratchFolder::Remove() const
{
    // With an error code remove_all does not throw, which matters in the destructor; removing a
    // folder already gone is harmless too.
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
}

BenchEngine::BenchEngine(bool withWindow)
{
    try
    {
        // This moves the whole process, so relative file names from here on resolve inside the
        // scratch folder.
        std::filesystem::current_path(Folder.Path);
        setenv("USERPROFILE", Folder.Path.c_str(), 1);
        VantorEngine::Log::SetStream(&Silence);
        Engine = std::make_unique<VantorEngine::Engine>(std::vector<VantorEngine::State*>{&Stage}, 60,
                                                        VantorEngine::DebugFlags());
        Engine->GetFrameRateController().UseFixedFrameTime(1.0 / 60.0);
        if (!withWindow)
            return;
        VantorEngine::WindowProperties properties;
        properties.Fullscreen = false;
        GameWindow = VantorEngine::Window::CreateGameWindow(properties);
        Engine->Window = GameWindow.get();
    }
    catch (const VantorEngine::Exception& failure)
    {
        EndForFailedSetUp(failure.GetInfo());
    }
    catch (const std::exception& failure)
    {
        EndForFailedSetUp(failure.what());
    }
}

void BenchEngine::EndForFailedSetUp(const std::string& why)
{
    // An exception out of a benchmark aborts the whole run: it ends here, as
    // the game does, with the folder gone.
    VantorEngine::Log::SetStream(nullptr);
    std::cerr << "Benchmark set-up failed: " << why << std::endl;
    Engine.reset();
    Folder.Remove();
    // std::exit does not unwind the stack, so no destructor of this object runs: the engine and
    // folder had to go first.
    std::exit(1);
}

BenchEngine::~BenchEngine()
{
    Stage.DeleteAllEntities();
    Stage.DeleteAllLevelComponents();
    // The window saves its settings through the engine on the way out.
    if (Engine)
        Engine->Window = nullptr;
    GameWindow.reset();
    Engine.reset();
    // Last, so that messages from the teardown still go to Silence, and the log keeps no pointer
    // to it once it is destroyed.
    VantorEngine::Log::SetStream(nullptr);
}

void BenchEngine::RunAsCurrentState(std::function<void()> body)
{
    Stage.Body = std::move(body);
    Engine->GetGameStateManager().Initialize();
    Engine->GetGameStateManager().Run();
}

void BenchEngine::RunStates(std::vector<VantorEngine::State*> states)
{
    Engine->Window = nullptr;
    // Without this reset the assignment below would construct the new engine while the old one
    // still lived.
    Engine.reset();
    Engine = std::make_unique<VantorEngine::Engine>(std::move(states), 60, VantorEngine::DebugFlags());
    Engine->GetFrameRateController().UseFixedFrameTime(1.0 / 60.0);
    Engine->Window = GameWindow.get();
    Engine->GetGameStateManager().Initialize();
    Engine->GetGameStateManager().Run();
}

void CurrentScene::Update()
{
    Body();
    VantorEngine::GlobalEngine->GetGameStateManager().SetAction(VantorEngine::Modules::Quit);
}

VantorEngine::Entity& AddBody(VantorEngine::State& scene, int index)
{
    // A hundred bodies to a row, 1.5 apart, leave gaps of 0.5 between unit boxes: index 250 lands
    // in column 50 of row 2, at (75, 3).
    return AddBox(scene, static_cast<float>(index % 100) * 1.5f, static_cast<float>(index / 100) * 1.5f, 1.0f, 1.0f,
                  true);
}

VantorEngine::Entity& AddBox(VantorEngine::State& scene, float x, float y, float width, float height, bool moves)
{
    using namespace VantorEngine;
    Entity& entity = *scene.AddEntity("");
    entity.AddComponent(std::make_unique<Components::Transform>(entity, x, y));
    if (moves)
        entity.AddComponent(
            std::make_unique<Components::Physics>(entity, 1.0f, Vector(), Vector(), Vector(), false, false));
    entity.AddComponent(std::make_unique<Components::Collision>(entity, width, height, true, 0.0f, 0.0f));
    return entity;
}

void RunFrame(BenchEngine& bench)
{
    VantorEngine::Modules::FrameRateController& frames = bench.Engine->GetFrameRateController();
    frames.StartFrame();
    frames.EndFrame();
    // UpdateAll rather than Update, which would start Body again from within itself.
    bench.Stage.UpdateAll();
}
}
