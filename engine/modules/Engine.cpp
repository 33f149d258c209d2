#include "engine/modules/Engine.h"

#include <memory>
#include <utility>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/graphics/Window.h"
#include "engine/graphics/WindowProperties.h"
#include "engine/modules/KeyNames.h"
#include "engine/modules/SoundManager.h"
#include "engine/modules/StopRequest.h"

namespace VantorEngine
{
Engine* GlobalEngine = nullptr;

namespace
{
const char* const GameFile = "Game.json";

// Reads "Window.cfg" from the save folder, or writes the defaults there so
// the next start finds them.
WindowProperties ReadWindowProperties()
{
    WindowProperties properties;
    const std::string path = WindowProperties::ConfigPath();
    if (Modules::FileSystem::Exists(path))
    {
        Log::Line("Window.cfg exists");
        properties.Load(path);
    }
    else
    {
        Log::Line("Using default window cfg");
        properties.Save(path);
    }
    return properties;
}

// What Run brings up, released in reverse when Run ends, also when a failure
// leaves it, so the window and SDL never outlive a failed run.
class RunScope
{
public:
    explicit RunScope(Engine& engine)
        : Owner(engine)
    {
        SDL_Init(0);
    }

    ~RunScope()
    {
        Owner.Input.SetWindow(nullptr);
        Owner.Window = nullptr;
        Owner.SoundManager = nullptr;
        GameWindow.reset();
        Sound.reset();
        SDL_Quit();
    }

    void OpenWindow(const WindowProperties& properties)
    {
        GameWindow = Window::CreateGameWindow(properties);
        Owner.Window = GameWindow.get();
    }

    void StartSound()
    {
        Sound = std::make_unique<Modules::SoundManager>();
        Owner.SoundManager = Sound.get();
    }

private:
    Engine& Owner;
    std::unique_ptr<VantorEngine::Window> GameWindow;
    std::unique_ptr<Modules::SoundManager> Sound;
};
}

Engine::Engine(std::vector<State*> states, int frameRate, VantorEngine::DebugFlags flags)
    : DebugFlags(flags),
      GameStateManager(this, std::move(states)),
      FrameRateController(frameRate, 1.0)
{
    // Wired at once rather than in Run, so a headless engine hears its input too.
    Input.SetDispatcher(&EventDispatcher);
    GlobalEngine = this;
    try
    {
        if (Modules::FileSystem::Exists(GameFile))
            FileSystem.AddPaths(GameFile);
    }
    catch (...)
    {
        // A broken "Game.json" leaves no engine behind; nothing may reach
        // the remains through the global pointer.
        GlobalEngine = nullptr;
        throw;
    }
}

Engine::~Engine()
{
    // Nobody may reach a destroyed engine through the global pointer.
    if (GlobalEngine == this)
        GlobalEngine = nullptr;
}

void Engine::Run()
{
    RunScope scope(*this);
    Keys::Initialize();
    // Neither is quick to bring up, and a stop needs neither.
    if (Modules::StopRequest::Made())
        return;
    scope.OpenWindow(ReadWindowProperties());
    Input.SetWindow(Window);
    if (Modules::StopRequest::Made())
        return;
    scope.StartSound();
    GameStateManager.Initialize();
    GameStateManager.Run();
}

VantorEngine::Window* Engine::GetWindow() const
{
    return Window;
}

Modules::ResourceManager& Engine::GetResourceManager()
{
    return ResourceManager;
}

Modules::EventDispatcher& Engine::GetEventDispatcher()
{
    return EventDispatcher;
}

Modules::Input& Engine::GetInput()
{
    return Input;
}

Modules::SoundManager* Engine::GetSoundManager() const
{
    return SoundManager;
}

Modules::FileSystem& Engine::GetFileSystem()
{
    return FileSystem;
}

VantorEngine::DebugFlags& Engine::GetDebugFlags()
{
    return DebugFlags;
}

Modules::GameStateManager& Engine::GetGameStateManager()
{
    return GameStateManager;
}

Modules::FrameRateController& Engine::GetFrameRateController()
{
    return FrameRateController;
}
}
