// A stone growing under a column of crates, and under two rows of crates
// side by side, which it lifts every frame, each beside the same frames with
// the stone left alone; a lift carrying such a column up and down; and the
// shipped level
// Scree drawn with its first stone growing, beside Scree drawn as it lies.
// The stone grows so slowly that it never reaches its full size in a run.

#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/BenchEngine.h"
#include "engine/components/Collision.h"
#include "engine/components/MovingPlatform.h"
#include "engine/components/Physics.h"
#include "engine/components/ScaleWithKeyboard.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Level.h"
#include "engine/levelcomponents/Collision.h"
#include "engine/levelcomponents/Physics.h"
#include "fuzz/LevelPlayer.h"

namespace
{
using namespace VantorEngine;

// Scale gained per second: a run of a hundred thousand frames stays far from
// 1, and yet every frame's share changes the stone's size by several steps
// of a float, so every frame grows it and lifts what is on it. (A millionth
// a second grew it only every seventh frame.)
constexpr float CreepingSpeed = 1.0e-4f;

void MakeGrowing(Entity& stone, bool growing)
{
    auto scaling = std::make_unique<Components::ScaleWithKeyboard>(stone, true, CreepingSpeed, 'r', 'f', 2.0f, 2.0f,
                                                                   0.0f, std::string());
    scaling->Initialize();
    scaling->UpHeld = growing;
    stone.AddComponent(std::move(scaling));
}

// Ground, the stone on it and crates crates stacked on the stone.
void FillColumn(Bench::Scene& scene, int crates, bool growing)
{
    AddBox(scene, 0.0f, -1.0f, 40.0f, 2.0f, false);
    MakeGrowing(AddBox(scene, 0.0f, 0.5f, 2.0f, 1.0f, true), growing);
    for (int i = 0; i < crates; ++i)
        AddBox(scene, 0.0f, 1.5005f + static_cast<float>(i) * 1.0005f, 1.0f, 1.0f, true);
    scene.AddLevelComponent(std::make_unique<LevelComponents::Physics>(scene, Vector(0.0f, -25.0f)));
    scene.AddLevelComponent(std::make_unique<LevelComponents::Collision>(scene, 0.25f));
}

// Ground, a stone as wide as crates crates side by side, a row of them on
// the stone and another row on those, each crate half its width apart from
// the next.
void FillRows(Bench::Scene& scene, int crates, bool growing)
{
    const float width = 1.5f * static_cast<float>(crates);
    AddBox(scene, 0.0f, -1.0f, 3.0f * width + 10.0f, 2.0f, false);
    MakeGrowing(AddBox(scene, 0.0f, 0.5f, width, 1.0f, true), growing);
    for (int row = 0; row < 2; ++row)
    {
        for (int i = 0; i < crates; ++i)
            AddBox(scene, 1.5f * static_cast<float>(i) - 0.5f * width + 0.75f,
                   1.5005f + static_cast<float>(row) * 1.0005f, 1.0f, 1.0f, true);
    }
    scene.AddLevelComponent(std::make_unique<LevelComponents::Physics>(scene, Vector(0.0f, -25.0f)));
    scene.AddLevelComponent(std::make_unique<LevelComponents::Collision>(scene, 0.25f));
}

// A lift swinging up and down by 2 with crates crates stacked on it.
void FillLift(Bench::Scene& scene, int crates)
{
    Entity& lift = AddBox(scene, 0.0f, 0.0f, 2.0f, 1.0f, true);
    lift.AddComponent(std::make_unique<Components::MovingPlatform>(lift, 0.5f, 0.5f, 0.25f, 2.0f, 0.0f, 1));
    for (int i = 0; i < crates; ++i)
        AddBox(scene, 0.0f, 1.001f + static_cast<float>(i) * 1.0005f, 1.0f, 1.0f, true);
    scene.AddLevelComponent(std::make_unique<LevelComponents::Physics>(scene, Vector(0.0f, -25.0f)));
    scene.AddLevelComponent(std::make_unique<LevelComponents::Collision>(scene, 0.25f));
}

template <typename Fill>
void ColumnFrame(benchmark::State& state, Fill fill)
{
    Bench::BenchEngine bench;
    const int crates = static_cast<int>(state.range(0));
    bench.RunAsCurrentState([&] {
        fill(bench.Stage, crates);
        // The column settles before it is measured.
        for (int frame = 0; frame < 60; ++frame)
            RunFrame(bench);
        for (auto _ : state)
            RunFrame(bench);
    });
    state.SetItemsProcessed(state.iterations() * crates);
}

void StillStoneColumnFloor(benchmark::State& state)
{
    ColumnFrame(state, [](Bench::Scene& scene, int crates) { FillColumn(scene, crates, false); });
}
BENCHMARK(StillStoneColumnFloor)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

void GrowingStoneColumn(benchmark::State& state)
{
    ColumnFrame(state, [](Bench::Scene& scene, int crates) { FillColumn(scene, crates, true); });
}
BENCHMARK(GrowingStoneColumn)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

void StillStoneRowsFloor(benchmark::State& state)
{
    ColumnFrame(state, [](Bench::Scene& scene, int crates) { FillRows(scene, crates, false); });
}
BENCHMARK(StillStoneRowsFloor)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

void GrowingStoneRows(benchmark::State& state)
{
    ColumnFrame(state, [](Bench::Scene& scene, int crates) { FillRows(scene, crates, true); });
}
BENCHMARK(GrowingStoneRows)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

void LiftColumn(benchmark::State& state)
{
    ColumnFrame(state, FillLift);
}
BENCHMARK(LiftColumn)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

const std::string Assets = std::string(QUIETMOOR_SOURCE_DIR) + "/assets";
// Scree's first stone, which lies in the fox's reach at the start.
constexpr EntityID ScreeStone = 121;
constexpr int WarmFrames = 10;
constexpr int MeasuredFrames = 60;

// Scree, its first stone growing (or left alone) from the first frame,
// timing the frames after the first few.
class ScreeFrames : public Level
{
public:
    ScreeFrames(bool growing) : Level("levels/Scree.json"), Growing(growing) {}

    void Update() override
    {
        if (Frame == 0)
        {
            auto* scaling = GetEntityByID(ScreeStone, true)->GetComponent<Components::ScaleWithKeyboard>(true);
            scaling->ScaleSpeed = CreepingSpeed;
            scaling->Active = true;
            scaling->UpHeld = Growing;
        }
        const auto start = std::chrono::steady_clock::now();
        Level::Update();
        if (++Frame > WarmFrames)
            Seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (Frame == WarmFrames + MeasuredFrames)
            GlobalEngine->GetGameStateManager().SetAction(Modules::Quit);
    }

    bool Growing;
    int Frame = 0;
    double Seconds = 0.0;
};

// Manual time: a frame, drawing included.
void ScreeFrame(benchmark::State& state, bool growing)
{
    for (auto _ : state)
    {
        Bench::BenchEngine bench(true);
        Fuzzing::LinkAssets(Assets, bench.Folder.Path);
        ScreeFrames level(growing);
        bench.RunStates({&level});
        state.SetIterationTime(level.Seconds / MeasuredFrames);
    }
}

void ScreeStillStoneFrameFloor(benchmark::State& state)
{
    ScreeFrame(state, false);
}
BENCHMARK(ScreeStillStoneFrameFloor)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void ScreeGrowingStoneFrame(benchmark::State& state)
{
    ScreeFrame(state, true);
}
BENCHMARK(ScreeGrowingStoneFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
}
