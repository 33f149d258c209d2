#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/State.h"
#include "engine/graphics/Window.h"
#include "engine/modules/Engine.h"

namespace Bench
{
// A State driven by hand: its Update is the entity and level-component pass.
class Scene : public VantorEngine::State
{
public:
    Scene() : State("Benchmark") {}
    void Load() override {}
    void Initialize() override {}
    void Update() override { UpdateAll(); }
    void Deinitialize() override {}
    void Unload() override {}
};

// The one State of the engine's main loop: its first frame runs Body and
// quits. Lights and the renderer's conversions find their scene through the
// game-state manager's current State, so their timing loops run in there.
class CurrentScene : public Scene
{
public:
    void Update() override;

    std::function<void()> Body;
};

// What every benchmark stands on: an engine in a new scratch folder of its
// own (removed with it) with a fixed frame time, the per-frame diagnostics
// sent nowhere (so printing is not what gets measured), and on request a
// 1280x720 window. A set-up that fails (no display) ends the program with
// status 1 and its reason, its folder removed.
class BenchEngine
{
public:
    // A new folder under the system's temporary folder, so benchmark
    // processes running at once never share one, nor remove one under each
    // other; removed on every way out.
    struct ScratchFolder
    {
        ScratchFolder();
        ~ScratchFolder();
        ScratchFolder(const ScratchFolder&) = delete;
        ScratchFolder& operator=(const ScratchFolder&) = delete;
        void Remove() const;

        std::filesystem::path Path;
    };

    explicit BenchEngine(bool withWindow = false);
    ~BenchEngine();

    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    // Runs body inside the main loop with Stage as the current State.
    void RunAsCurrentState(std::function<void()> body);
    // Runs states in the main loop until one quits, through a new engine
    // that keeps the window.
    void RunStates(std::vector<VantorEngine::State*> states);

    ScratchFolder Folder;
    std::ostringstream Silence;
    std::unique_ptr<VantorEngine::Engine> Engine;
    std::unique_ptr<VantorEngine::Window> GameWindow;
    // Emptied before the window goes, while its GL context still exists.
    CurrentScene Stage;

private:
    // Ends the program with status 1 and why, the folder removed.
    [[noreturn]] void EndForFailedSetUp(const std::string& why);
};

// A moving body: Transform, Physics and Collision, placed on a grid.
VantorEngine::Entity& AddBody(VantorEngine::State& scene, int index);
// A solid box of width by height centred on (x, y); a falling body when it
// moves, fixed otherwise.
VantorEngine::Entity& AddBox(VantorEngine::State& scene, float x, float y, float width, float height, bool moves);
// One frame of bench's Stage: its time step is the fixed frame time.
void RunFrame(BenchEngine& bench);
}
