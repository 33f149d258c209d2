/*
 * Builds an engine around one scripted level and runs it once for each input. The constructor
 * connects level, window, input and sound to the engine, and the destructor disconnects them
 * before freeing them. Play splits the bytes into level file and script, then lets the game-state
 * manager run until the script's end asks it to quit. Engine, window and sound are kept from one
 * play to the next.
 */
#include "fuzz/LevelPlayer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include <json/json.h>

#include "engine/components/Menu.h"
#include "engine/core/DebugFlags.h"
#include "engine/core/Exception.h"
#include "engine/graphics/Window.h"
#include "engine/graphics/WindowProperties.h"
#include "engine/math/Random.h"
#include "engine/modules/Engine.h"
#include "engine/modules/KeyNames.h"
#include "engine/modules/SoundManager.h"
#include "game/menus/ItemFactory.h"

namespace Fuzzing
{
namespace
{
constexpr int WindowSize = 64;
std::unique_ptr<VantorEngine::Window> HiddenWindow()
{
    VantorEngine::WindowProperties hidden;
    hidden.Visible = false;
    hidden.Fullscreen = false;
    hidden.XResolution = WindowSize;
    hidden.YResolution = WindowSize;
    return VantorEngine::Window::CreateGameWindow(hidden);
}
}

void LinkAssets(const std::filesystem::path& assets, const std::filesystem::path& folder)
{
    for (const char* name : {"levels", "blueprints", "meshes", "animations", "images", "fonts", "sounds"})
    {
        std::error_code ignored;
        // Removes a link itself, not the assets behind it. An error is ignored here because a name
        // still in the way makes the next line throw.
        std::filesystem::remove(folder / name, ignored);
        std::filesystem::create_directory_symlink(assets / name, folder / name);
    }
}

// Outer is read in the initialiser list, before the body makes the new engine.
LevelPlayer::LevelPlayer(const std::string& assetsFolder) : Level(LevelFile), Outer(VantorEngine::GlobalEngine)
{
    LinkAssets(assetsFolder, ".");
    // Menus in a played level build the game's own items.
    VantorEngine::Components::Menu::RegisterItemFactory(&VantorEngine::MenuItems::CreateEmptyItem);
    Engine = std::make_unique<VantorEngine::Engine>(std::vector<VantorEngine::State*>{&Level}, 60,
                                                    VantorEngine::DebugFlags());
    VantorEngine::Keys::Initialize();
    Window = HiddenWindow();
    Engine->Window = Window.get();
    Engine->GetInput().SetWindow(Window.get());
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    Sound = std::make_unique<VantorEngine::Modules::SoundManager>();
    Engine->SoundManager = Sound.get();
    Engine->GetGameStateManager().Initialize();
}

LevelPlayer::~LevelPlayer()
{
    // The engine holds plain pointers to the sound manager and window, so they are cleared before
    // their owners let go.
    Engine->SoundManager = nullptr;
    Engine->GetInput().SetWindow(nullptr);
    Engine->Window = nullptr;
    Sound.reset();
    Window.reset();
    Engine.reset();
    VantorEngine::GlobalEngine = Outer;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

void LevelPlayer::Play(const std::uint8_t* data, std::size_t size)
{
    const std::uint8_t* end = data + size;
    // The bytes {} then 0 then eight more give a two-byte level file and a script of two frames.
    // Without a zero byte the whole input is the level and the script is empty.
    const std::uint8_t* split = std::find(data, end, 0);
    std::ofstream(LevelFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(split - data));
    const std::uint8_t* script = split == end ? end : split + 1;
    Level.SetScript(ScriptedLevel::ReadScript(script, static_cast<std::size_t>(end - script), WindowSize, WindowSize));
    // Every play draws the numbers the game's first run draws, so a find
    // plays the same again alone.
    VantorEngine::ResetRandom();
    VantorEngine::Modules::GameStateManager& manager = Engine->GetGameStateManager();
    // Clears the Quit that the script of the play before left behind.
    manager.SetAction(VantorEngine::Modules::Continue);
    try
    {
        manager.Run();
    }
    catch (const VantorEngine::Exception&)
    {
        // The throw cut the run short, so the level is taken down here before the next play uses
        // it again.
        Level.Deinitialize();
    }
    catch (const Json::Exception&)
    {
        Level.Deinitialize();
    }
}
}
