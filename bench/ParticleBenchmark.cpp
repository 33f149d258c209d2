// Particle updates for many systems whose pools are full: the emitter keeps
// them saturated, so every update ages, drops and respawns a full pool.
// Beside it, the same entities with the systems alone (nothing emitted):
// the floor of walking the components.

#include <benchmark/benchmark.h>

#include "bench/BenchEngine.h"
#include "engine/components/ParticleEmitter.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/SimpleParticleDynamics.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"

namespace
{
using namespace VantorEngine;

void AddSystem(Bench::Scene& scene, int index, bool emitting)
{
    Entity& entity = *scene.AddEntity("");
    entity.AddComponent(std::make_unique<Components::Transform>(entity, static_cast<float>(index), 0.0f));
    entity.AddComponent(std::make_unique<Components::ParticleSystem>(entity, true, 1, Color(), 100u, Vector(5, 5), ""));
    if (!emitting)
        return;
    // A hundred particles every update, each living a little over one update.
    entity.AddComponent(std::make_unique<Components::ParticleEmitter>(
        entity, true, Vector(1, 1), Vector(), 100u, 0.001f, 0.0f, 0.2f, 0.1f, 0.02f, 0.01f, 0.0f, 3.0f, Vector(0, 1),
        Vector(0.5f, 0.5f), 0.0f, 1.0f));
    entity.AddComponent(std::make_unique<Components::SimpleParticleDynamics>(
        entity, true, Vector(0, -1), Vector(0.2f, 0.2f), 0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0.05f));
}

void Particles(benchmark::State& state, bool emitting)
{
    Bench::BenchEngine bench;
    Bench::Scene scene;
    for (int i = 0; i < state.range(0); ++i)
        AddSystem(scene, i, emitting);
    for (auto _ : state)
        scene.UpdateAll();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ParticleSystemsIdleFloor(benchmark::State& state)
{
    Particles(state, false);
}
BENCHMARK(ParticleSystemsIdleFloor)->Arg(10)->Arg(100);

void ParticleSystemsSaturated(benchmark::State& state)
{
    Particles(state, true);
}
BENCHMARK(ParticleSystemsSaturated)->Arg(10)->Arg(100);
}
