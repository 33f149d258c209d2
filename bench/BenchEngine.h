#pragma once

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/State.h"
#include "engine/graphics/Window.h"
#include "engine/modules/Engine.h"

// What every benchmark stands on: an engine in a scratch folder with a fixed
// frame time, the per-frame diagnostics sent nowhere (so printing is not
// what gets measured), and on request a 1280x720 window.
namespace Bench
{
class BenchEngine
{
public:
    explicit BenchEngine(bool withWindow = false);
    ~BenchEngine();

    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    std::filesystem::path Folder;
    std::ostringstream Silence;
    std::unique_ptr<VantorEngine::Engine> Engine;
    std::unique_ptr<VantorEngine::Window> GameWindow;
};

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

// A moving body: Transform, Physics and Collision, placed on a grid.
VantorEngine::Entity& AddBody(VantorEngine::State& scene, int index);

// A white 32x32 image in the working folder, for sprites.
void SaveTile(const std::string& name);
}
