#include "bench/BenchEngine.h"

#include <cstdlib>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/components/Camera.h"
#include "engine/components/Collision.h"
#include "engine/components/Light.h"
#include "engine/components/Occluder.h"
#include "engine/components/Physics.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/levelcomponents/Renderer.h"

namespace Bench
{
BenchEngine::BenchEngine(bool withWindow)
    : Folder(std::filesystem::temp_directory_path() / "quietmoor-bench")
{
    std::filesystem::create_directories(Folder);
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

VantorEngine::LevelComponents::Renderer& AddCameraAndRenderer(VantorEngine::State& scene)
{
    using namespace VantorEngine;
    Entity& camera = *scene.AddEntity("Camera");
    camera.AddComponent(std::make_unique<Components::Transform>(camera, 0.0f, 0.0f));
    camera.AddComponent(std::make_unique<Components::Camera>(camera, 0.0f, 1.0f, 50.0f, 1.0f));
    auto renderer = std::make_unique<LevelComponents::Renderer>(scene);
    renderer->SetCamera(&camera);
    LevelComponents::Renderer& added = *renderer;
    scene.AddLevelComponent(std::move(renderer));
    return added;
}

VantorEngine::Components::Light& AddPointLight(VantorEngine::State& scene, float x, float y)
{
    using namespace VantorEngine;
    Entity& lamp = *scene.AddEntity("");
    lamp.AddComponent(std::make_unique<Components::Transform>(lamp, x, y));
    auto light = std::make_unique<Components::Light>(lamp, true, true, false, Vector(), Vector(0.0f, -1.0f), 1.57f,
                                                     Color(), 2, 100.0f, "", true);
    Components::Light& added = *light;
    lamp.AddComponent(std::move(light));
    return added;
}

void MakeOccluder(VantorEngine::Entity& entity, float side)
{
    using namespace VantorEngine;
    entity.AddComponent(std::make_unique<Components::Collision>(entity, side, side, true, 0.0f, 0.0f));
    entity.AddComponent(std::make_unique<Components::Occluder>(entity, true, true));
}

void SaveTile(const std::string& name)
{
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(image, nullptr, 0xFFFFFFFF);
    IMG_SavePNG(image, name.c_str());
    SDL_FreeSurface(image);
}
}
