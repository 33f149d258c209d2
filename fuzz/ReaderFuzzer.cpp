// One libFuzzer target per file reader: FUZZED_READER names the reader at
// build time. Runs under a display (xvfb-run), since levels and fonts need
// an OpenGL context.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "engine/core/DebugFlags.h"
#include "engine/core/Log.h"
#include "engine/graphics/Window.h"
#include "engine/graphics/WindowProperties.h"
#include "engine/modules/Engine.h"
#include "fuzz/FileReaders.h"

#define QUOTED(name) #name
#define NAME_OF(name) QUOTED(name)
#define READER_NAME NAME_OF(FUZZED_READER)

namespace
{
std::ostringstream Silence;
std::unique_ptr<VantorEngine::Engine> Engine;
std::unique_ptr<VantorEngine::Window> Window;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // One folder per reader, so all of them can run at once.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("quietmoor-fuzz-" READER_NAME);
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    setenv("USERPROFILE", folder.c_str(), 1);
    VantorEngine::Log::SetStream(&Silence);

    Engine = std::make_unique<VantorEngine::Engine>(std::vector<VantorEngine::State*>(), 60, VantorEngine::DebugFlags());
    VantorEngine::WindowProperties hidden;
    hidden.Visible = false;
    hidden.Fullscreen = false;
    hidden.XResolution = 64;
    hidden.YResolution = 64;
    Window = VantorEngine::Window::CreateGameWindow(hidden);
    Engine->Window = Window.get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Silence.str("");
    Fuzzing::FUZZED_READER(data, size);
    return 0;
}
