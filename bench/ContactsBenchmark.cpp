// Crates resting side by side on a ground, all of them jumping off it in
// the same frame, beside the same crates staying on it: what the collision
// pass spends on contacts that end. The ground comes last in the list of
// entities, the far end of any walk through it.

#include <cstddef>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchEngine.h"
#include "engine/components/Physics.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/levelcomponents/Collision.h"
#include "engine/levelcomponents/Physics.h"

namespace
{
using namespace VantorEngine;

// Where a crate's centre lies resting on the ground, and how fast it jumps.
constexpr float RestingY = 0.5005f;
constexpr float JumpSpeed = 10.0f;

// Each iteration is two frames: the crates are set down on the ground and
// land, then either jump off it or rest on.
void GroundFrames(benchmark::State& state, bool jumping)
{
    Bench::BenchEngine bench;
    const int crates = static_cast<int>(state.range(0));
    bench.RunAsCurrentState([&] {
        std::vector<Entity*> boxes;
        for (int i = 0; i < crates; ++i)
            boxes.push_back(&Bench::AddBox(bench.Stage, 1.5f * static_cast<float>(i), RestingY, 1.0f, 1.0f, true));
        Bench::AddBox(bench.Stage, 0.75f * static_cast<float>(crates), -1.0f, 1.5f * static_cast<float>(crates) + 2.0f,
                      2.0f, false);
        bench.Stage.AddLevelComponent(std::make_unique<LevelComponents::Physics>(bench.Stage, Vector(0.0f, -25.0f)));
        bench.Stage.AddLevelComponent(std::make_unique<LevelComponents::Collision>(bench.Stage, 0.25f));
        std::vector<Components::Transform*> places;
        std::vector<Components::Physics*> bodies;
        for (Entity* box : boxes)
        {
            places.push_back(box->GetComponent<Components::Transform>());
            bodies.push_back(box->GetComponent<Components::Physics>());
        }
        for (auto _ : state)
        {
            for (std::size_t i = 0; i < boxes.size(); ++i)
            {
                places[i]->Position.y = RestingY;
                bodies[i]->Velocity = Vector();
            }
            Bench::RunFrame(bench);
            for (Components::Physics* body : bodies)
                body->Velocity.y = jumping ? JumpSpeed : 0.0f;
            Bench::RunFrame(bench);
        }
    });
    state.SetItemsProcessed(state.iterations() * crates);
}

void CratesStayingOnGroundFloor(benchmark::State& state)
{
    GroundFrames(state, false);
}
BENCHMARK(CratesStayingOnGroundFloor)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

void CratesLeavingGround(benchmark::State& state)
{
    GroundFrames(state, true);
}
BENCHMARK(CratesLeavingGround)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);
}
