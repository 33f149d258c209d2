// A drawn frame at 1280x720 (sprites through a camera, composited and
// presented), beside a frame that only clears and presents: the floor of the
// software renderer. Needs a display (xvfb-run).

#include <benchmark/benchmark.h>

#include "bench/BenchEngine.h"
#include "engine/components/Camera.h"
#include "engine/components/Sprite.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/levelcomponents/Renderer.h"

namespace
{
using namespace VantorEngine;

void DrawnFrameClearAndPresentFloor(benchmark::State& state)
{
    Bench::BenchEngine bench(true);
    for (auto _ : state)
        bench.GameWindow->UpdateGameWindow();
}
BENCHMARK(DrawnFrameClearAndPresentFloor)->Unit(benchmark::kMillisecond);

void DrawnFrameSprites(benchmark::State& state)
{
    Bench::BenchEngine bench(true);
    Bench::SaveTile("tile.png");
    Bench::Scene scene;
    Entity& camera = *scene.AddEntity("Camera");
    camera.AddComponent(std::make_unique<Components::Transform>(camera, 0.0f, 0.0f));
    camera.AddComponent(std::make_unique<Components::Camera>(camera, 0.0f, 1.0f, 50.0f, 1.0f));
    for (int i = 0; i < state.range(0); ++i)
    {
        Entity& sprite = *scene.AddEntity("");
        sprite.AddComponent(std::make_unique<Components::Transform>(
            sprite, static_cast<float>(i % 30) * 3.0f - 44.0f, static_cast<float>(i / 30 % 17) * 3.0f - 24.0f, 1.0f,
            1.0f, 0.0f, i % 7, i % 5 == 0));
        sprite.AddComponent(std::make_unique<Components::Sprite>(sprite, "tile.png", true, Color(), i % 3, false, false,
                                                                 false, 24.0f, 1.0f, 0));
    }
    auto renderer = std::make_unique<LevelComponents::Renderer>(scene);
    renderer->SetCamera(&camera);
    LevelComponents::Renderer& draw = *renderer;
    scene.AddLevelComponent(std::move(renderer));
    for (auto _ : state)
    {
        draw.Update(scene.GetEntities());
        bench.GameWindow->UpdateGameWindow();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The renderer's render targets go while the context exists.
    scene.DeleteAllLevelComponents();
}
BENCHMARK(DrawnFrameSprites)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
}
