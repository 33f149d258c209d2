/*
 * Supplies the frame steps and the clean-up that the game's screens share. Subscribe attaches a
 * listener with this screen as its receiver and records the event name, and DetachAll later walks
 * those names to undo it. A derived screen that overrides Deinitialize has to call this one.
 */
#include "game/states/Screen.h"

#include <utility>

#include "engine/core/EventListener.h"
#include "engine/core/KeyboardEvent.h"
#include "engine/graphics/Window.h"
#include "engine/modules/Engine.h"
#include "engine/modules/EventDispatcher.h"
#include "engine/modules/SoundManager.h"

using namespace VantorEngine;

Screen::Screen(const std::string& name)
    : State(name)
{
}

Screen::~Screen()
{
    // Unlike a Deinitialize, destruction must also stop a delivery under way.
    if (GlobalEngine)
        GlobalEngine->GetEventDispatcher().ReceiverDestroyed(this);
}

void Screen::Load()
{
}

void Screen::Initialize()
{
    GlobalEngine->GetFrameRateController().SetTimeScale(1.0);
}

void Screen::Update()
{
    UpdateSound();
    PollInput();
    UpdateAll();
    Present();
}

void Screen::UpdateSound()
{
    // Without a sound manager the step does nothing, and a missing window is treated likewise in
    // Present.
    if (Modules::SoundManager* sound = GlobalEngine->GetSoundManager())
        sound->Update();
}

void Screen::PollInput()
{
    GlobalEngine->GetInput().Poll();
}

void Screen::Present()
{
    if (VantorEngine::Window* window = GlobalEngine->GetWindow())
        window->UpdateGameWindow();
}

void Screen::Deinitialize()
{
    // Listeners go first, so that none of them can be called while the entities they may look up
    // are being deleted.
    DetachAll();
    DeleteAllEntities();
    DeleteAllLevelComponents();
}

void Screen::Unload()
{
}

void Screen::Subscribe(const std::string& name, Listener listener)
{
    GlobalEngine->GetEventDispatcher().Attach(name, EventListener(nullptr, this, std::move(listener), nullptr));
    Subscriptions.push_back(name);
}

int Screen::KeyOf(const Event* event)
{
    // The cast is unchecked: the event must really be a KeyboardEvent, so call this only from
    // listeners of key events.
    return static_cast<const KeyboardEvent*>(event)->Key;
}

void Screen::DetachAll()
{
    // A screen left running by a failure may outlive the engine and its listeners.
    if (GlobalEngine)
    {
        for (const std::string& name : Subscriptions)
            GlobalEngine->GetEventDispatcher().Detach(this, name);
    }
    Subscriptions.clear();
}
