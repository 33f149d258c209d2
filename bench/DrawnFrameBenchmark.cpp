// A drawn frame at 1280x720 (sprites and lights through a camera, composited
// and presented), beside a frame that only clears and presents: the floor of
// the software renderer. Needs a display (xvfb-run).

#include <benchmark/benchmark.h>

#include "bench/BenchEngine.h"
#include "bench/DrawingScenes.h"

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

void MeasureFrames(benchmark::State& state, Bench::BenchEngine& bench, const Bench::DrawnScene& scene)
{
    bench.RunAsCurrentState([&] {
        for (auto _ : state)
        {
            scene.DrawFrame(bench.Stage);
            bench.GameWindow->UpdateGameWindow();
        }
    });
}

// Mixed layers, blend modes and targets from sprite to sprite: the worst case.
void DrawnFrameSpritesAndLights(benchmark::State& state)
{
    Bench::BenchEngine bench(true);
    MeasureFrames(state, bench,
                  Bench::BuildMixedScene(bench.Stage, static_cast<int>(state.range(0)),
                                         static_cast<int>(state.range(1))));
}
BENCHMARK(DrawnFrameSpritesAndLights)
    ->ArgNames({"Sprites", "Lights"})
    ->ArgsProduct({{100, 300, 1000}, {0, 8}})
    ->Unit(benchmark::kMillisecond);

// Layers of tiles sharing a few images, as a level lists them.
void DrawnFrameLevelShaped(benchmark::State& state)
{
    Bench::BenchEngine bench(true);
    MeasureFrames(state, bench,
                  Bench::BuildLevelScene(bench.Stage, static_cast<int>(state.range(0)),
                                         static_cast<int>(state.range(1))));
}
BENCHMARK(DrawnFrameLevelShaped)
    ->ArgNames({"Sprites", "Lights"})
    ->ArgsProduct({{300, 1000}, {0, 8}})
    ->Unit(benchmark::kMillisecond);
}
