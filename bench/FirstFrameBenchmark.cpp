// The first frame of each shipped level against its tenth, each run in a
// fresh window and engine, so nothing the level draws is made yet when it
// loads: whatever the first frame still makes on first use shows as the gap
// between the two.

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <json/json.h>

#include "bench/BenchEngine.h"
#include "engine/core/Level.h"
#include "engine/graphics/Window.h"
#include "engine/modules/Engine.h"
#include "fuzz/LevelPlayer.h"

namespace
{
const std::string Assets = std::string(QUIETMOOR_SOURCE_DIR) + "/assets";
constexpr int TenthFrame = 10;

// A level that times its frames, the first and the tenth kept, and quits
// after the tenth.
class TimedLevel : public VantorEngine::Level
{
public:
    using Level::Level;

    void Update() override
    {
        const auto start = std::chrono::steady_clock::now();
        Level::Update();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (++Frame == 1)
            First = seconds;
        if (Frame < TenthFrame)
            return;
        Tenth = seconds;
        VantorEngine::GlobalEngine->GetGameStateManager().SetAction(VantorEngine::Modules::Quit);
    }

    int Frame = 0;
    double First = 0.0;
    double Tenth = 0.0;
};

std::vector<std::string> ShippedLevelFiles()
{
    std::ifstream game(Assets + "/Game.json");
    Json::Value root;
    game >> root;
    std::vector<std::string> files;
    for (const Json::Value& level : root["Levels"])
        files.push_back(level["File"].asString());
    return files;
}

// Manual time is the first frame; the tenth stands beside it as a counter.
void LevelFirstFrame(benchmark::State& state, const std::string& file)
{
    double tenths = 0.0;
    for (auto _ : state)
    {
        Bench::BenchEngine bench(true);
        // The game's window has shown other screens before a level: its own
        // first present is not the level's cost.
        bench.GameWindow->UpdateGameWindow();
        Fuzzing::LinkAssets(Assets, bench.Folder.Path);
        TimedLevel level(file);
        bench.RunStates({&level});
        state.SetIterationTime(level.First);
        tenths += level.Tenth;
    }
    state.counters["TenthFrame_ms"] = benchmark::Counter(tenths * 1000.0, benchmark::Counter::kAvgIterations);
}

const bool Registered = [] {
    for (const std::string& file : ShippedLevelFiles())
        benchmark::RegisterBenchmark(("LevelFirstFrame/" + file).c_str(), LevelFirstFrame, file)
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    return true;
}();
}
