// What one frame of a busy level costs: updating its entities and level
// components, answering the spatial queries lights and watchers ask every
// frame, and drawing a screen full of sprites and text.

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <GL/glew.h>
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include "engine/components/Camera.h"
#include "engine/components/Collision.h"
#include "engine/components/Physics.h"
#include "engine/components/Sprite.h"
#include "engine/components/SpriteText.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/State.h"
#include "engine/graphics/Window.h"
#include "engine/levelcomponents/Collision.h"
#include "engine/levelcomponents/Physics.h"
#include "engine/levelcomponents/Renderer.h"
#include "engine/modules/Engine.h"

namespace
{
using namespace VantorEngine;

// A State that is driven by hand.
class Scene : public State
{
public:
    Scene() : State("Benchmark") {}
    void Load() override {}
    void Initialize() override {}
    // Only this hook does anything; the benchmarks call UpdateAll or a level component directly.
    void Update() override { UpdateAll(); }
    void Deinitialize() override {}
    void Unload() override {}
};

// An engine in a scratch folder, with the per-frame diagnostics sent
// nowhere so that printing is not what gets measured.
class Bench
{
public:
    Bench()
    {
        // The working directory changes for the whole process, so relative names such as
        // "tile.png" end up here. A folder left from an earlier run is accepted.
        Folder = std::filesystem::temp_directory_path() / "quietmoor-benchmark";
        std::filesystem::create_directories(Folder);
        std::filesystem::current_path(Folder);
        // Set before the engine is made, so that a lookup of this variable during its start
        // already finds the scratch folder; the 1 overwrites an existing value.
        setenv("USERPROFILE", Folder.c_str(), 1);
        Log::SetStream(&Silence);
        Engine = std::make_unique<VantorEngine::Engine>(std::vector<State*>(), 60, DebugFlags());
        // Each update gets the same step of a sixtieth of a second, so the simulated work does not
        // depend on how fast the machine runs.
        Engine->GetFrameRateController().UseFixedFrameTime(1.0 / 60.0);
    }

    ~Bench()
    {
        // The engine goes first, while the log still has its stream. The log must then let go of
        // Silence before that member is destroyed, or it would keep a dangling pointer.
        Engine.reset();
        Log::SetStream(nullptr);
    }

    std::filesystem::path Folder;
    std::ostringstream Silence;
    std::unique_ptr<VantorEngine::Engine> Engine;
};

Entity& AddBody(State& scene, float x, float y)
{
    Entity& entity = *scene.AddEntity("");
    entity.AddComponent(std::make_unique<Components::Transform>(entity, x, y));
    entity.AddComponent(
        std::make_unique<Components::Physics>(entity, 1.0f, Vector(), Vector(), Vector(), false, false));
    entity.AddComponent(std::make_unique<Components::Collision>(entity, 1.0f, 1.0f, true, 0.0f, 0.0f));
    return entity;
}

void EntityAndPhysicsUpdate(benchmark::State& state)
{
    Bench bench;
    Scene scene;
    // Forty bodies to a row, one unit apart: i = 85 stands at (5, 2), and 1000 bodies fill 25
    // rows.
    for (int i = 0; i < state.range(0); ++i)
        AddBody(scene, static_cast<float>(i % 40), static_cast<float>(i / 40));
    // Only the physics level component is added, so the time holds no work of a collision level
    // component.
    scene.AddLevelComponent(std::make_unique<LevelComponents::Physics>(scene, Vector(0.0f, -1.0f)));
    for (auto _ : state)
        scene.UpdateAll();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(EntityAndPhysicsUpdate)->Arg(100)->Arg(1000);

void ConeQuery(benchmark::State& state)
{
    Bench bench;
    Scene scene;
    for (int i = 0; i < state.range(0); ++i)
        AddBody(scene, static_cast<float>(i % 40), static_cast<float>(i / 40));
    // The scene is only queried, never updated, so the bodies stay on their grid. The apex (20, 5)
    // lies among the 25 rows of the larger run but above the three rows of the smaller one.
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.GetEntitiesInCone(Point(20, 5), 12.0f, Vector(1, 0), 1.2f));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ConeQuery)->Arg(100)->Arg(1000);

// A screen of sprites and a text block drawn through a camera, without
// presenting, so that the renderer's own work is what is measured.
void RendererFrame(benchmark::State& state)
{
    Bench bench;
    WindowProperties properties;
    properties.Fullscreen = false;
    std::unique_ptr<Window> window = Window::CreateGameWindow(properties);
    // The engine gets a plain pointer while the local unique_ptr keeps ownership, so it has to be
    // cleared before this function ends.
    bench.Engine->Window = window.get();

    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
    // All bits set is opaque white, whatever the order of the channels.
    SDL_FillRect(image, nullptr, 0xFFFFFFFF);
    IMG_SavePNG(image, "tile.png");
    SDL_FreeSurface(image);

    {
        Scene scene;
        Entity& camera = *scene.AddEntity("Camera");
        camera.AddComponent(std::make_unique<Components::Transform>(camera, 0.0f, 0.0f));
        camera.AddComponent(std::make_unique<Components::Camera>(camera, 0.0f, 1.0f, 50.0f, 1.0f));
        for (int i = 0; i < state.range(0); ++i)
        {
            // Thirty to a row, three units apart, starting at (-44, -24); the last of 300 stands
            // at (43, 3). The arguments cycling by 7, 5 and 3 vary the sprites, and their
            // combination repeats only after 105.
            Entity& sprite = *scene.AddEntity("");
            sprite.AddComponent(std::make_unique<Components::Transform>(
                sprite, static_cast<float>(i % 30) * 3.0f - 44.0f, static_cast<float>(i / 30) * 3.0f - 24.0f, 1.0f,
                1.0f, 0.0f, i % 7, i % 5 == 0));
            sprite.AddComponent(std::make_unique<Components::Sprite>(sprite, "tile.png", true, Color(), i % 3, false,
                                                                     false, false, 24.0f, 1.0f, 0));
        }
        auto renderer = std::make_unique<LevelComponents::Renderer>(scene);
        renderer->SetCamera(&camera);
        // Taken before the move: ownership passes to the scene, but the object stays where it is,
        // so the reference remains valid.
        LevelComponents::Renderer& draw = *renderer;
        scene.AddLevelComponent(std::move(renderer));
        for (auto _ : state)
        {
            // Called directly rather than through UpdateAll, which keeps the entities' own updates
            // out of the time.
            draw.Update(scene.GetEntities());
            // Waits until the GL commands have completed; otherwise a pass could end with its
            // drawing merely queued.
            glFinish();
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
        // The renderer was given a pointer to the camera entity, so it is removed while that
        // entity still exists.
        scene.DeleteAllLevelComponents();
    }
    // Comes after the inner scope, when no sprite is left to use the texture, and before the
    // window is destroyed.
    bench.Engine->GetResourceManager().UnloadTexture("tile.png");
    bench.Engine->Window = nullptr;
}
BENCHMARK(RendererFrame)->Arg(300)->Unit(benchmark::kMillisecond);
}
