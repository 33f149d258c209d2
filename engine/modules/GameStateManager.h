#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/modules/StateAction.h"

namespace VantorEngine
{
class Engine;
class Event;
class State;
}

namespace VantorEngine::Modules
{
// Runs the game's one loop over the ordered list of screens and levels: loads
// and initialises the current State, updates it once per frame and acts on the
// pending action at the end of each frame. Runs the pause screen as an overlay
// and waits while the window is away. Owns the pause screen; the States in the
// list belong to whoever built the list.
class GameStateManager
{
public:
    using PauseScreenCreator = std::function<std::unique_ptr<State>()>;

    // The engine never knows the game's screens: the game names its pause
    // screen here once at start-up, before Initialize runs.
    static void RegisterPauseScreen(PauseScreenCreator creator);

    GameStateManager(VantorEngine::Engine* engine, std::vector<State*> states);
    explicit GameStateManager(VantorEngine::Engine* engine);
    ~GameStateManager();

    GameStateManager(const GameStateManager&) = delete;
    GameStateManager& operator=(const GameStateManager&) = delete;

    // Subscribes the freeze listeners and creates the pause screen.
    void Initialize();
    // The main loop; returns once the Quit action has been carried out.
    // Memory that runs out while a State is built or run leaves as an
    // OutOfMemory naming its source (State::GetSource), or the file it was
    // reading.
    void Run();

    // Takes effect at the end of the current frame; ends a frozen wait at once.
    void SetAction(StateAction action);
    // Chooses the State of that name for GoToState; prints the names it tries.
    // A name no State has changes nothing and is reported the first time only.
    void SetState(const std::string& name);
    // Whether SetState would find a State of that name.
    bool HasState(const std::string& name) const;

    State* GetCurrentState() const;
    // text with the current State's source (State::GetSource) in front, for
    // a message about a mistake in its content; text alone when none runs.
    std::string WithCurrentSource(const std::string& text) const;
    unsigned GetStateCount() const;
    StateAction GetAction() const;
    int GetFreezeCount() const;

    // Listeners of the window going away ("FocusLost", "Minimized") and
    // coming back ("FocusGained", "Exposed").
    void Freeze(const Event* event);
    void Unfreeze(const Event* event);

    // Called when the window has been re-created: a new window that never
    // reports focus or exposure must not hang the game, so the frozen wait
    // that follows ends on its own after WindowReturnSleeps sleeps.
    void ExpectWindowReturn();

private:
    static constexpr double FrozenSleepSeconds = 0.1;
    // Three seconds of waiting for a re-created window.
    static constexpr int WindowReturnSleeps = 30;

    void RunState(State& state);
    void RunFrames(State& state);
    void Frame(State& state);
    void TimedEmptyFrame();
    void FrozenWait();
    void OverlayFrozenWait();
    // Counts one sleep of a frozen wait and gives up on a re-created window
    // that has not come back in time.
    void SleepWhileFrozen();
    void RunPauseOverlay(State& state);
    void SetGameBusVolume(float level);
    void PauseSound();
    void ResumeSound();
    // Any action chosen while frozen ends the freeze; the paused buses
    // would otherwise stay silent for the rest of the game.
    void LeaveFreezeFor(StateAction action);
    void ClearFrozenWaitLimit();
    void AdvanceStateIndex();

    State* CurrentState = nullptr;
    VantorEngine::Engine* Engine;
    std::vector<State*> States;
    int StateIndex = 0;
    int NextStateIndex = 0;
    StateAction Action = Continue;
    StateAction SavedAction = Continue;
    std::unique_ptr<State> PauseState;
    // Names SetState was asked for and did not find.
    std::unordered_set<std::string> UnknownStates;
    int FreezeCount = 0;
    int FrozenSleepLimit = 0;
    int FrozenSleeps = 0;
};
}
