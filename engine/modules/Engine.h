#pragma once

#include <vector>

#include "engine/core/DebugFlags.h"
#include "engine/modules/EventDispatcher.h"
#include "engine/modules/FileSystem.h"
#include "engine/modules/FrameRateController.h"
#include "engine/modules/GameStateManager.h"
#include "engine/modules/Input.h"
#include "engine/modules/ResourceManager.h"

namespace VantorEngine
{
class State;
class Window;

namespace Modules
{
class SoundManager;
}

// The one object that holds every runtime module. Built by the entry point
// around the list of screens; everything else reaches the modules through
// GlobalEngine. Run owns the window and the sound manager while it runs.
class Engine
{
public:
    Engine(std::vector<State*> states, int frameRate, VantorEngine::DebugFlags flags);
    ~Engine();

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Brings SDL, the window and sound up, runs the States until the Quit
    // action and brings everything down again, also when a failure leaves it.
    // A stop asked for before the window or the sound comes up returns
    // without bringing it up.
    void Run();

    VantorEngine::Window* GetWindow() const;
    Modules::ResourceManager& GetResourceManager();
    Modules::EventDispatcher& GetEventDispatcher();
    Modules::Input& GetInput();
    // Null until Run has made it.
    Modules::SoundManager* GetSoundManager() const;
    Modules::FileSystem& GetFileSystem();
    VantorEngine::DebugFlags& GetDebugFlags();
    Modules::GameStateManager& GetGameStateManager();
    Modules::FrameRateController& GetFrameRateController();

    // In construction order; the pointers are filled only while Run runs.
    VantorEngine::Window* Window = nullptr;
    Modules::ResourceManager ResourceManager;
    Modules::EventDispatcher EventDispatcher;
    Modules::Input Input;
    Modules::SoundManager* SoundManager = nullptr;
    Modules::FileSystem FileSystem;
    VantorEngine::DebugFlags DebugFlags;
    Modules::GameStateManager GameStateManager;
    Modules::FrameRateController FrameRateController;
};

// The running engine; set at the end of the engine's constructor.
extern Engine* GlobalEngine;
}
