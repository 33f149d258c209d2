// A level frame without drawing: every entity's components and the physics
// and collision level components, beside a bare walk over the same entities
// that only finds each one's Transform (the floor of any per-entity pass).

#include <benchmark/benchmark.h>

#include "bench/BenchEngine.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/levelcomponents/Collision.h"
#include "engine/levelcomponents/Physics.h"

namespace
{
using namespace VantorEngine;

// The benchmarks below share this scene, so their rows differ only in what the loop measures. The
// two level components join after all the bodies are in.
void FillScene(Bench::Scene& scene, int entities)
{
    for (int i = 0; i < entities; ++i)
        Bench::AddBody(scene, i);
    scene.AddLevelComponent(std::make_unique<LevelComponents::Physics>(scene, Vector(0.0f, -1.0f)));
    scene.AddLevelComponent(std::make_unique<LevelComponents::Collision>(scene, 0.25f));
}

void LevelFrameEntityWalkFloor(benchmark::State& state)
{
    // Declared before the scene, so it is destroyed after it and the engine outlives the entities.
    Bench::BenchEngine bench;
    Bench::Scene scene;
    FillScene(scene, static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        // The component found is handed to DoNotOptimize, or the compiler could drop a lookup
        // whose result nobody uses.
        for (Entity* entity : scene.GetEntities())
            benchmark::DoNotOptimize(entity->GetComponent<Components::Transform>());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Runs with 100, 1000 and 10000 entities.
BENCHMARK(LevelFrameEntityWalkFloor)->RangeMultiplier(10)->Range(100, 10000);

void LevelFrameUpdate(benchmark::State& state)
{
    Bench::BenchEngine bench;
    Bench::Scene scene;
    FillScene(scene, static_cast<int>(state.range(0)));
    // The scene is built once, so each pass updates it from the state the previous pass left.
    for (auto _ : state)
        scene.UpdateAll();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(LevelFrameUpdate)->RangeMultiplier(10)->Range(100, 10000);

void ConeQuery(benchmark::State& state)
{
    Bench::BenchEngine bench;
    Bench::Scene scene;
    FillScene(scene, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.GetEntitiesInCone(Point(20, 5), 12.0f, Vector(1, 0), 1.2f));
    // Counts the entities in the scene, not those the cone returns.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ConeQuery)->RangeMultiplier(10)->Range(100, 10000);
}
