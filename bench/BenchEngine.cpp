#include "bench/BenchEngine.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include <SDL.h>

#include "engine/components/Collision.h"
#include "engine/components/Physics.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"

namespace Bench
{
namespace
{
// A new folder under the system's temporary folder, so benchmark processes
// running at once never share one, nor remove one under each other.
std::filesystem::path MakeScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quietmoor-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("Cannot make a scratch folder like " + pattern);
    return pattern;
}
}

BenchEngine::BenchEngine(bool withWindow)
    : Folder(MakeScratchFolder())
{
    std::filesystem::current_path(Folder);
    setenv("USERPROFILE", Folder.c_str(), 1);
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

BenchEngine::~BenchEngine()
{
    Stage.DeleteAllEntities();
    Stage.DeleteAllLevelComponents();
    // The window saves its settings through the engine on the way out.
    if (Engine)
        Engine->Window = nullptr;
    GameWindow.reset();
    Engine.reset();
    VantorEngine::Log::SetStream(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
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
    using namespace VantorEngine;
    Entity& entity = *scene.AddEntity("");
    entity.AddComponent(std::make_unique<Components::Transform>(entity, static_cast<float>(index % 100) * 1.5f,
                                                                static_cast<float>(index / 100) * 1.5f));
    entity.AddComponent(
        std::make_unique<Components::Physics>(entity, 1.0f, Vector(), Vector(), Vector(), false, false));
    entity.AddComponent(std::make_unique<Components::Collision>(entity, 1.0f, 1.0f, true, 0.0f, 0.0f));
    return entity;
}
}
