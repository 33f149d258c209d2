// Reading a large level file into a running Level, beside the JSON library's
// own parse of the same file: the parse is the floor the loading stands on.

#include <fstream>

#include <benchmark/benchmark.h>
#include <json/json.h>

#include "bench/BenchEngine.h"
#include "engine/components/Model.h"
#include "engine/components/Sprite.h"
#include "engine/components/SpriteText.h"
#include "engine/core/Entity.h"
#include "engine/core/Level.h"
#include "engine/core/Serializer.h"
#include "engine/levelcomponents/Collision.h"
#include "engine/levelcomponents/Physics.h"

namespace
{
using namespace VantorEngine;

// A relative name, so the saving and both readings must happen in the same working directory.
const char* const LevelFile = "large.json";

// Bodies with a sprite and a model each, and a caption on every tenth.
void SaveLargeLevel(int entities)
{
    Bench::Scene scene;
    for (int i = 0; i < entities; ++i)
    {
        Entity& entity = Bench::AddBody(scene, i);
        entity.AddComponent(std::make_unique<Components::Sprite>(entity, "", true, Color(), 1, false, false, false,
                                                                 24.0f, 1.0f, 0));
        entity.AddComponent(std::make_unique<Components::Model>(entity, true, false, false, "fox.json", "", Color(), 1,
                                                                false, false, false, false, 24.0f, 0u, ""));
        // True for i = 0, 10, 20 and so on: 5000 entities give 500 captions.
        if (i % 10 == 0)
            entity.AddComponent(
                std::make_unique<Components::SpriteText>(entity, "Liberation_Serif.fnt", "Caption", Color()));
    }
    scene.AddLevelComponent(std::make_unique<LevelComponents::Physics>(scene, Vector(0.0f, -1.0f)));
    scene.AddLevelComponent(std::make_unique<LevelComponents::Collision>(scene, 0.25f));
    // The scene is gathered in memory and then written in one go. It dies with this function, so
    // only the file carries over to the benchmarks.
    Serializer document;
    scene.Serialize(document);
    document.WriteFile(LevelFile);
}

void LevelLoadingJsonParseFloor(benchmark::State& state)
{
    Bench::BenchEngine bench;
    SaveLargeLevel(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        // Opened anew in each pass, since a stream already read would stand at its end. Opening
        // the file and destroying the parsed tree therefore count towards the floor.
        std::ifstream in(LevelFile);
        Json::Value root;
        in >> root;
        benchmark::DoNotOptimize(root);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(LevelLoadingJsonParseFloor)->Arg(5000)->Unit(benchmark::kMillisecond);

void LevelLoadingIntoRunningLevel(benchmark::State& state)
{
    Bench::BenchEngine bench;
    SaveLargeLevel(static_cast<int>(state.range(0)));
    // Constructed once, outside the timing; the loop measures Initialize alone.
    Level level(LevelFile);
    for (auto _ : state)
    {
        level.Initialize();
        // The level has to be torn down before it can be loaded again, but that must not count as
        // loading, so the clock stands still meanwhile.
        state.PauseTiming();
        level.Deinitialize();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The same size and unit as the floor above, so that the two rows can be compared directly.
BENCHMARK(LevelLoadingIntoRunningLevel)->Arg(5000)->Unit(benchmark::kMillisecond);
}
