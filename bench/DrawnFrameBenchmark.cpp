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

// Frames of the scene that build makes with range(0) sprites and range(1)
// lights, each drawn and presented.
void MeasureFrames(benchmark::State& state, Bench::DrawnScene (*build)(State&, int, int))
{
    Bench::BenchEngine bench(true);
    const Bench::DrawnScene scene =
        build(bench.Stage, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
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
    MeasureFrames(state, Bench::BuildMixedScene);
}
BENCHMARK(DrawnFrameSpritesAndLights)
    ->ArgNames({"Sprites", "Lights"})
    ->ArgsProduct({{100, 300, 1000}, {0, 8}})
    ->Unit(benchmark::kMillisecond);

// Layers of tiles sharing a few images, as a level lists them.
void DrawnFrameLevelShaped(benchmark::State& state)
{
    MeasureFrames(state, Bench::BuildLevelScene);
}
BENCHMARK(DrawnFrameLevelShaped)
    ->ArgNames({"Sprites", "Lights"})
    ->ArgsProduct({{300, 1000}, {0, 8}})
    ->Unit(benchmark::kMillisecond);
}
