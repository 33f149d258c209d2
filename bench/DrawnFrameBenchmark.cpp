// A drawn frame at 1280x720 (sprites and lights through a camera, composited
// and presented), beside a frame that only clears and presents: the floor of
// the software renderer. Needs a display (xvfb-run).

#include <benchmark/benchmark.h>

#include "bench/BenchEngine.h"
#include "engine/components/Sprite.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/levelcomponents/Light.h"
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

// Sprites over the view in mixed layers and blend modes; every twentieth is
// a box that shadows the lights.
void AddSprites(State& scene, int count)
{
    for (int i = 0; i < count; ++i)
    {
        Entity& sprite = *scene.AddEntity("");
        sprite.AddComponent(std::make_unique<Components::Transform>(
            sprite, static_cast<float>(i % 30) * 3.0f - 44.0f, static_cast<float>(i / 30 % 17) * 3.0f - 24.0f, 1.0f,
            1.0f, 0.0f, i % 7, i % 5 == 0));
        sprite.AddComponent(std::make_unique<Components::Sprite>(sprite, "tile.png", true, Color(), i % 3, false, false,
                                                                 false, 24.0f, 1.0f, 0));
        if (i % 20 == 0)
            Bench::MakeOccluder(sprite, 1.0f);
    }
}

void DrawnFrameSpritesAndLights(benchmark::State& state)
{
    Bench::BenchEngine bench(true);
    Bench::SaveTile("tile.png");
    State& scene = bench.Stage;
    AddSprites(scene, static_cast<int>(state.range(0)));
    // A row of lights across the middle of the view.
    const auto lights = static_cast<int>(state.range(1));
    for (int i = 0; i < lights; ++i)
        Bench::AddPointLight(scene, static_cast<float>(i) * 80.0f / static_cast<float>(lights) - 40.0f, 1.5f);
    LevelComponents::Renderer& draw = Bench::AddCameraAndRenderer(scene);
    auto lighting = std::make_unique<LevelComponents::Light>(scene, Color(0.2f, 0.2f, 0.3f, 1.0f));
    LevelComponents::Light& light = *lighting;
    scene.AddLevelComponent(std::move(lighting));
    bench.RunAsCurrentState([&] {
        for (auto _ : state)
        {
            light.Update(scene.GetEntities());
            draw.Update(scene.GetEntities());
            bench.GameWindow->UpdateGameWindow();
        }
    });
}
BENCHMARK(DrawnFrameSpritesAndLights)
    ->ArgNames({"Sprites", "Lights"})
    ->ArgsProduct({{100, 300, 1000}, {0, 8}})
    ->Unit(benchmark::kMillisecond);
}
