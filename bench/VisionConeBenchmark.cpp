// Vision cones: ten watchers, each with K boxes in its cone's reach, and a
// frame of their cones' updates (fan, candidate query and the rays that
// decide what each cone sees). The floor is the State's bare cone query for
// the same ten cones, which every update starts with.

#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchEngine.h"
#include "engine/components/Collision.h"
#include "engine/components/Transform.h"
#include "engine/components/VisionCone.h"
#include "engine/core/Entity.h"

namespace
{
using namespace VantorEngine;

constexpr int Cones = 10;
constexpr float Reach = 12.0f;
constexpr float Opening = 1.2f;
// Boxes stand in rings of this many, each ring a little farther out.
constexpr int PerRing = 10;

Entity& AddBox(State& scene, const Point& at, float side)
{
    Entity& box = *scene.AddEntity("");
    box.AddComponent(std::make_unique<Components::Transform>(box, at));
    box.AddComponent(std::make_unique<Components::Collision>(box, side, side, true, 0.0f, 0.0f));
    return box;
}

// A watcher at apex looking along +x, with boxes spread over its sector in
// spokes, some hiding others, the farthest well inside the reach.
Components::VisionCone& AddWatcher(State& scene, const Point& apex, int boxes)
{
    Entity& watcher = AddBox(scene, apex, 1.0f);
    auto cone = std::make_unique<Components::VisionCone>(watcher, true, true, false, Vector(), Reach, Vector(1, 0),
                                                         Opening, Color(0.5f, 0.0f, 0.5f, 0.2f));
    Components::VisionCone& added = *cone;
    watcher.AddComponent(std::move(cone));
    const int spokes = (boxes + PerRing - 1) / PerRing;
    for (int k = 0; k < boxes; ++k)
    {
        const int ring = k % PerRing;
        const int spoke = k / PerRing;
        const float turn = (static_cast<float>(spoke) + 0.5f) / static_cast<float>(spokes) - 0.5f +
                           0.03f * static_cast<float>(ring);
        const float distance = 2.5f + 0.9f * static_cast<float>(ring);
        AddBox(scene, apex + Vector::Rotate(Vector(1, 0), turn) * distance, 0.6f);
    }
    return added;
}

// Far enough apart that no cone reaches another's boxes.
Point ApexOf(int cone)
{
    return Point(static_cast<float>(cone) * 30.0f, 0.0f);
}

std::vector<Components::VisionCone*> BuildWatchers(State& scene, int boxes)
{
    std::vector<Components::VisionCone*> cones;
    for (int i = 0; i < Cones; ++i)
        cones.push_back(&AddWatcher(scene, ApexOf(i), boxes));
    return cones;
}

void VisionConesQueryFloor(benchmark::State& state)
{
    Bench::BenchEngine bench;
    BuildWatchers(bench.Stage, static_cast<int>(state.range(0)));
    bench.RunAsCurrentState([&] {
        for (auto _ : state)
            for (int i = 0; i < Cones; ++i)
                benchmark::DoNotOptimize(bench.Stage.GetEntitiesInCone(ApexOf(i), Reach, Vector(1, 0), Opening));
    });
}
BENCHMARK(VisionConesQueryFloor)->ArgName("Boxes")->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

void VisionConesUpdate(benchmark::State& state)
{
    Bench::BenchEngine bench;
    const std::vector<Components::VisionCone*> cones = BuildWatchers(bench.Stage, static_cast<int>(state.range(0)));
    bench.RunAsCurrentState([&] {
        for (auto _ : state)
            for (Components::VisionCone* cone : cones)
                cone->Update();
    });
}
BENCHMARK(VisionConesUpdate)->ArgName("Boxes")->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);
}
