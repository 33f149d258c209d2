// Plays fuzzed levels: the bytes are a level file, a zero byte and a script
// of frames (see fuzz/LevelPlayer.h). Runs under a display (xvfb-run).

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "fuzz/LevelPlayer.h"

namespace
{
std::ostringstream Silence;
std::unique_ptr<Fuzzing::LevelPlayer> Player;

// A folder of its own for each process: libFuzzer's jobs play side by side.
std::filesystem::path FreshFolder()
{
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    for (int number = 0;; ++number)
    {
        const std::filesystem::path folder = temporary / ("quietmoor-fuzz-levelplay-" + std::to_string(number));
        if (std::filesystem::create_directory(folder))
            return folder;
    }
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::filesystem::path folder = FreshFolder();
    std::filesystem::current_path(folder);
    setenv("USERPROFILE", folder.c_str(), 1);
    // Mesa's rasteriser threads only add waits to frames this small; a run
    // plays several times as many frames a second without them.
    setenv("LP_NUM_THREADS", "0", 0);
    VantorEngine::Log::SetStream(&Silence);
    Player = std::make_unique<Fuzzing::LevelPlayer>(QUIETMOOR_ASSETS);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Silence.str("");
    Player->Play(data, size);
    return 0;
}
