// Light polygons: M point lights, each with K light-blocking boxes in its
// reach and in view. Every light casts three rays at each corner in reach, so
// its work grows with the occluders' corners; the row with no occluders
// (the view's corners only) is the floor. Needs a display (xvfb-run): the
// lights find their view through the renderer.

#include <benchmark/benchmark.h>

#include "bench/BenchEngine.h"
#include "bench/DrawingScenes.h"
#include "engine/components/Light.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"

namespace
{
using namespace VantorEngine;

// Rows of 1.5-unit boxes above and below the band the lights stand in,
// twenty to a row, all inside the 89 by 50 view.
void AddOccluder(State& scene, int index)
{
    const int row = index / 20;
    const float side = row % 2 == 0 ? 1.0f : -1.0f;
    Entity& box = *scene.AddEntity("");
    box.AddComponent(std::make_unique<Components::Transform>(
        box, static_cast<float>(index % 20) * 4.0f - 38.0f, side * (3.0f + static_cast<float>(row / 2) * 4.0f)));
    Bench::MakeOccluder(box, 1.5f);
}

void LightPolygons(benchmark::State& state)
{
    Bench::BenchEngine bench(true);
    Bench::AddCameraAndRenderer(bench.Stage);
    for (int i = 0; i < state.range(0); ++i)
        AddOccluder(bench.Stage, i);
    std::vector<Components::Light*> lights;
    // In a band around y = 0, between the rows of boxes.
    for (int i = 0; i < state.range(1); ++i)
        lights.push_back(&Bench::AddPointLight(bench.Stage, static_cast<float>(i % 8) * 8.0f - 28.0f,
                                               static_cast<float>(i / 8) * 0.5f - 0.75f));
    bench.RunAsCurrentState([&] {
        for (auto _ : state)
            for (Components::Light* light : lights)
                light->ComputeLightMesh();
    });
    state.counters["PerLight"] =
        benchmark::Counter(static_cast<double>(state.range(1)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(LightPolygons)
    ->ArgNames({"Occluders", "Lights"})
    ->ArgsProduct({{0, 10, 50, 200}, {1, 8, 32}})
    ->Unit(benchmark::kMicrosecond);
}
