#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/State.h"

namespace VantorEngine
{
class Event;
}

// Base of the game's screens: a State with the screen frame (sound, input,
// entities, level components, present) and its own input subscriptions,
// which it holds from Initialize to Deinitialize. Screens build their whole
// scene in Initialize and drop it in Deinitialize.
class Screen : public VantorEngine::State
{
public:
    explicit Screen(const std::string& name);
    ~Screen() override;

    void Load() override;
    // Sets the time scale back to 1: an exit or slow motion left half-way in
    // a level must not freeze the screens around it.
    void Initialize() override;
    // The screen frame: UpdateSound, PollInput, UpdateAll, Present.
    void Update() override;
    void Deinitialize() override;
    void Unload() override;

protected:
    // The steps of the screen frame, for screens that add steps between them.
    static void UpdateSound();
    static void PollInput();
    static void Present();

    using Listener = std::function<void(const VantorEngine::Event*)>;

    // Listens to name from now until Deinitialize.
    void Subscribe(const std::string& name, Listener listener);
    // The key code carried by a "KeyDown" or "KeyUp".
    static int KeyOf(const VantorEngine::Event* event);

private:
    void DetachAll();

    std::vector<std::string> Subscriptions;
};
