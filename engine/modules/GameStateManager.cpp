/*
 * Drives the game as nested loops: Run picks a State, RunState loads and builds it, and RunFrames
 * updates it until the shared Action asks for something else. Action may change in the middle of a
 * frame, but the loops read it only between frames, where they wait, show the pause overlay,
 * rebuild, move on or quit. A freeze parks the pending action in SavedAction and counts the losses
 * of the window, so that as many returns bring the action back. Initialize has to come before Run,
 * or neither window events nor the pause screen are in place.
 */
#include "engine/modules/GameStateManager.h"

#include <algorithm>
#include <new>
#include <utility>

#include "engine/core/EventListener.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/OutOfMemory.h"
#include "engine/core/State.h"
#include "engine/modules/Engine.h"
#include "engine/modules/EventDispatcher.h"
#include "engine/modules/SoundManager.h"
#include "engine/modules/StopRequest.h"

namespace VantorEngine::Modules
{
namespace
{
// The static inside the function is built on first use, so a pause screen registered during static
// initialisation of another file still finds it constructed.
GameStateManager::PauseScreenCreator& PauseScreenFactory()
{
    static GameStateManager::PauseScreenCreator creator;
    return creator;
}
}

void GameStateManager::RegisterPauseScreen(PauseScreenCreator creator)
{
    PauseScreenFactory() = std::move(creator);
}

GameStateManager::GameStateManager(VantorEngine::Engine* engine, std::vector<State*> states)
    : Engine(engine),
      States(std::move(states))
{
}

GameStateManager::GameStateManager(VantorEngine::Engine* engine)
    : Engine(engine)
{
}

GameStateManager::~GameStateManager()
{
    // The dispatcher is built before this manager and outlives it.
    Engine->EventDispatcher.ReceiverDestroyed(this);
}

void GameStateManager::Initialize()
{
    const std::pair<const char*, void (GameStateManager::*)(const Event*)> subscriptions[] = {
        {"FocusGained", &GameStateManager::Unfreeze},
        {"FocusLost", &GameStateManager::Freeze},
        {"Exposed", &GameStateManager::Unfreeze},
        {"Minimized", &GameStateManager::Freeze}};
    for (const auto& [name, listener] : subscriptions)
        Engine->EventDispatcher.Attach(name, EventListener::Bind(this, listener));
    // Without a registered creator PauseState stays null, and RunPauseOverlay then turns every
    // pause straight back into Continue.
    if (PauseScreenFactory())
        PauseState = PauseScreenFactory()();
}

void GameStateManager::Run()
{
    // An empty list has nothing to run; returning beats indexing past its end.
    while (Action != Quit && !States.empty())
    {
        RunState(*States[StateIndex]);
        AdvanceStateIndex();
    }
}

// Load and Unload enclose the whole stay in a State, while Initialize and Deinitialize repeat for
// each Restart, so a restart does not call Load again.
void GameStateManager::RunState(State& state)
{
    CurrentState = &state;
    state.Load();
    try
    {
        do
        {
            state.Initialize();
            // A stop that came as the building ended skips the first frame.
            StopRequest::Check();
            // Clears the NextState, GoToState or Restart that led here; left in place, it would
            // make RunFrames return after a single frame.
            Action = Continue;
            RunFrames(state);
            state.Deinitialize();
        } while (Action == Restart);
    }
    catch (const StopRequest&)
    {
        // Met while the State was built or drawn: what was built goes, and
        // the game ends as on the Quit action.
        state.Deinitialize();
        // Control goes on to Unload below, and Quit then ends the loop in Run.
        Action = Quit;
    }
    catch (const std::bad_alloc& failure)
    {
        // Names the level that ran out, unless a file read for it already
        // says more.
        OutOfMemory::Rethrow(failure, state.GetSource());
    }
    state.Unload();
}

void GameStateManager::RunFrames(State& state)
{
    while (true)
    {
        Frame(state);
        if (Action == Frozen)
            FrozenWait();
        // Tested after the frozen wait because unfreezing can bring back a saved Pause. What the
        // overlay leaves in Action is then judged by the last test.
        if (Action == Pause)
            RunPauseOverlay(state);
        if (Action != Continue)
            return;
    }
}

void GameStateManager::Frame(State& state)
{
    Log::Line("Start frame");
    Engine->FrameRateController.StartFrame();
    state.Update();
    Engine->FrameRateController.EndFrame();
    Log::Line("End frame");
}

// A frame without an update resets the recorded duration to about one frame time. It also moves
// the frame's start, so when Unfreeze runs inside an update, the EndFrame that follows measures
// from here.
void GameStateManager::TimedEmptyFrame()
{
    Engine->FrameRateController.StartFrame();
    Engine->FrameRateController.EndFrame();
}

void GameStateManager::FrozenWait()
{
    while (Action == Frozen)
    {
        SleepWhileFrozen();
        // Polling delivers the window events whose listener changes Action; without it only the
        // sleep limit could end this loop.
        Engine->Input.Poll();
        if (Engine->SoundManager)
            Engine->SoundManager->Update();
    }
}

void GameStateManager::OverlayFrozenWait()
{
    while (Action == Frozen)
    {
        Engine->Input.Poll();
        SleepWhileFrozen();
    }
}

void GameStateManager::SleepWhileFrozen()
{
    Engine->FrameRateController.Sleep(FrozenSleepSeconds);
    // A limit of 0 waits without end and leaves the counter alone. With a limit of 30, sleeps 1 to
    // 29 return here and the 30th, about 3 seconds in, gives up waiting.
    if (FrozenSleepLimit == 0 || ++FrozenSleeps < FrozenSleepLimit)
        return;
    Log::Line("The window did not come back; going on");
    // Unfreeze restores the action only when its decrement reaches 0, so the count is set to 1
    // however many losses had piled up.
    FreezeCount = 1;
    Unfreeze(nullptr);
}

void GameStateManager::RunPauseOverlay(State& state)
{
    if (!PauseState)
    {
        Action = Continue;
        return;
    }
    CurrentState = PauseState.get();
    SetGameBusVolume(0.2f);
    PauseState->Load();
    PauseState->Initialize();
    while (Action == Pause)
    {
        Engine->FrameRateController.StartFrame();
        PauseState->Update();
        Engine->FrameRateController.EndFrame();
        if (Action != Frozen)
            continue;
        // If Freeze saved Pause, the window's return restores it and the overlay carries on; an
        // action chosen during the wait ends the overlay instead.
        OverlayFrozenWait();
        TimedEmptyFrame();
    }
    PauseState->Deinitialize();
    PauseState->Unload();
    SetGameBusVolume(1.0f);
    // The paused State was not unloaded meanwhile. RunFrames continues it if the overlay left
    // Continue, and returns on other actions.
    CurrentState = &state;
}

void GameStateManager::SetGameBusVolume(float level)
{
    if (!Engine->SoundManager)
        return;
    Engine->SoundManager->SetBackgroundVolume(level);
    Engine->SoundManager->SetEffectsVolume(level);
}

void GameStateManager::PauseSound()
{
    if (Engine->SoundManager)
        Engine->SoundManager->PauseAll();
}

void GameStateManager::ResumeSound()
{
    if (Engine->SoundManager)
        Engine->SoundManager->ResumeAll();
}

void GameStateManager::SetAction(StateAction action)
{
    // Has to precede the assignment, since it looks at the old Action to tell whether the sound is
    // paused.
    LeaveFreezeFor(action);
    Action = action;
}

void GameStateManager::SetState(const std::string& name)
{
    // The list never changes, and a finale asks for its State every frame
    // until it comes: a name that is not there is named once.
    if (UnknownStates.count(name) != 0)
        return;
    Log::Line("===");
    for (std::size_t index = 0; index < States.size(); ++index)
    {
        const std::string stateName = States[index]->GetName();
        Log::Line(stateName);
        // Of several States with the same name the first in the list is taken, as a match returns
        // at once.
        if (stateName != name)
            continue;
        LeaveFreezeFor(GoToState);
        Action = GoToState;
        NextStateIndex = static_cast<int>(index);
        Log::Line("Found state " + name);
        return;
    }
    Log::Line("No state named " + name + "; the game goes on where it is");
    UnknownStates.insert(name);
}

bool GameStateManager::HasState(const std::string& name) const
{
    return std::any_of(States.begin(), States.end(), [&name](const State* state) { return state->GetName() == name; });
}

void GameStateManager::LeaveFreezeFor(StateAction action)
{
    if (Action == Frozen && action != Quit)
        ResumeSound();
    // With the count at 0 a late Unfreeze returns at its first test, so SavedAction cannot
    // overwrite the action chosen here.
    FreezeCount = 0;
    ClearFrozenWaitLimit();
}

State* GameStateManager::GetCurrentState() const
{
    return CurrentState;
}

std::string GameStateManager::WithCurrentSource(const std::string& text) const
{
    return CurrentState ? CurrentState->GetSource() + ": " + text : text;
}

unsigned GameStateManager::GetStateCount() const
{
    return static_cast<unsigned>(States.size());
}

StateAction GameStateManager::GetAction() const
{
    return Action;
}

int GameStateManager::GetFreezeCount() const
{
    return FreezeCount;
}

void GameStateManager::Freeze(const Event*)
{
    if (FreezeCount == 0)
    {
        // Saved on the first loss only: a second one would save Frozen itself, and restoring that
        // would leave the game frozen.
        SavedAction = Action;
        Action = Frozen;
        PauseSound();
    }
    if (FreezeCount < 0)
        throw Exception("FreezeCount < 0");
    ++FreezeCount;
    Log::Line("FreezeCount = " + std::to_string(FreezeCount));
}

// FocusLost and then Minimized bring the count to 2; FocusGained lowers it to 1 and the wait goes
// on, Exposed lowers it to 0 and ends it. A return without an earlier loss is ignored, which keeps
// the count from going negative.
void GameStateManager::Unfreeze(const Event*)
{
    if (FreezeCount == 0)
        return;
    --FreezeCount;
    Log::Line("FreezeCount = " + std::to_string(FreezeCount));
    if (FreezeCount != 0)
        return;
    Log::Line("Unfreezing");
    Action = SavedAction;
    ClearFrozenWaitLimit();
    TimedEmptyFrame();
    ResumeSound();
}

void GameStateManager::ExpectWindowReturn()
{
    if (Action != Frozen)
        return;
    FrozenSleepLimit = WindowReturnSleeps;
    FrozenSleeps = 0;
}

void GameStateManager::ClearFrozenWaitLimit()
{
    FrozenSleepLimit = 0;
    FrozenSleeps = 0;
}

void GameStateManager::AdvanceStateIndex()
{
    // The last State is followed by the first: with 3 States, index 2 becomes (2 + 1) % 3 = 0. Run
    // does not come here with an empty list, so the divisor is not 0.
    if (Action == NextState)
        StateIndex = (StateIndex + 1) % static_cast<int>(States.size());
    else if (Action == GoToState)
        StateIndex = NextStateIndex;
}
}
