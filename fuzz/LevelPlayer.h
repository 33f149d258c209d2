#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/ScriptedLevel.h"
#include "fuzz/SentEventsOnly.h"

namespace VantorEngine
{
class Engine;
class Window;
namespace Modules
{
class SoundManager;
}
}

namespace Fuzzing
{
// Links each of the game's asset folders under assets into folder, in place
// of whatever stood there under its name.
void LinkAssets(const std::filesystem::path& assets, const std::filesystem::path& folder);

// Plays fuzzed bytes as a level: the bytes up to the first zero byte are the
// level file, the rest its script of frames (see ScriptedLevel::ReadScript).
// Owns an engine whose only State is that level, run by the game's own
// game-state manager, with a small hidden window (the renderer draws into
// it, so a display is needed: xvfb-run) and sound on SDL's dummy driver.
// Works in the current folder, into which it links the game's asset
// folders, so levels find the meshes, pictures, blueprints and sounds the
// game ships.
class LevelPlayer
{
public:
    static constexpr const char* LevelFile = "fuzz-level.json";

    explicit LevelPlayer(const std::string& assetsFolder);
    ~LevelPlayer();

    LevelPlayer(const LevelPlayer&) = delete;
    LevelPlayer& operator=(const LevelPlayer&) = delete;

    // A failure the game reports (an engine exception, a JSON error) is a
    // pass; anything that crashes, hangs or runs out of bounds is a find.
    void Play(const std::uint8_t* data, std::size_t size);

private:
    // The display's own events (another window taking the focus freezes the
    // game) stay out: only the script plays.
    SentEventsOnly Filter;
    ScriptedLevel Level;
    std::unique_ptr<VantorEngine::Engine> Engine;
    std::unique_ptr<VantorEngine::Window> Window;
    std::unique_ptr<VantorEngine::Modules::SoundManager> Sound;
    // The engine that ran before this one, a test's say: it is the running
    // engine again once this one is gone.
    VantorEngine::Engine* Outer;
};
}
