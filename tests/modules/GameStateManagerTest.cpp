/*
 * Runs the engine's main loop with scripted screens and compares the lifecycle calls, printed
 * lines and sound buses with what each script should cause. A script is a queue of steps, one
 * taken per Update, and a screen whose queue is empty quits, which is what ends most runs. The
 * screens of a run write into one shared list, so the order of calls across screens can be checked
 * too. Window events are pushed into the queue of SDL and take effect only at the next poll, so
 * whether a step polls after pushing decides who sees them.
 */
#include "engine/modules/GameStateManager.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/State.h"
#include "engine/modules/SoundManager.h"
#include "tests/support/EngineFixture.h"

namespace
{
using namespace VantorEngine;
using Modules::GameStateManager;
using Step = std::function<void(GameStateManager&)>;
using CallList = std::vector<std::string>;

// The action is captured by value, as the step runs long after this call has returned.
Step Act(Modules::StateAction action)
{
    return [action](GameStateManager& manager) { manager.SetAction(action); };
}

Step GoTo(const std::string& name)
{
    return [name](GameStateManager& manager) { manager.SetState(name); };
}

// A screen that records its lifecycle and, in each frame, polls input and
// then takes the next scripted step; with no step left it quits.
class ScriptedState : public State
{
public:
    // The list is held by reference and has to outlive the screen; sharing it is what puts the
    // calls of several screens in one order.
    ScriptedState(const std::string& name, std::vector<std::string>& calls, std::deque<Step> steps)
        : State(name), Calls(calls), Steps(std::move(steps))
    {
    }

    void Load() override { Calls.push_back(GetName() + " Load"); }
    void Initialize() override { Calls.push_back(GetName() + " Initialize"); }
    void Deinitialize() override { Calls.push_back(GetName() + " Deinitialize"); }
    void Unload() override { Calls.push_back(GetName() + " Unload"); }

    // Input is polled before the step, so an event the step pushes waits for a later poll unless
    // the step polls itself. The queue is not refilled on Load: a screen entered a second time
    // goes on with the steps it has left, and quits if there are none.
    void Update() override
    {
        Calls.push_back(GetName() + " Update");
        GameStateManager& manager = GlobalEngine->GetGameStateManager();
        GlobalEngine->GetInput().Poll();
        if (Steps.empty())
            return manager.SetAction(Modules::Quit);
        // Copied, since pop_front destroys the element that front refers to.
        Step step = Steps.front();
        Steps.pop_front();
        step(manager);
    }

private:
    std::vector<std::string>& Calls;
    std::deque<Step> Steps;
};

class GameStateManagerTest : public Testing::EngineFixture
{
protected:
    // The engine's sound pointer refers to an object this class owns, and the registered pause
    // screen captures this fixture. Both are cleared here because the members are destroyed before
    // the base class, and the registration is static and would outlast the test.
    ~GameStateManagerTest() override
    {
        Engine->SoundManager = nullptr;
        GameStateManager::RegisterPauseScreen(nullptr);
    }

    // Runs A and B with their scripts and returns the lifecycle calls.
    std::vector<std::string> Run(std::deque<Step> a, std::deque<Step> b = {})
    {
        ScriptedState first("A", Calls, std::move(a));
        ScriptedState second("B", Calls, std::move(b));
        MakeEngine({&first, &second});
        // Null unless StartSound was called before, so the other tests run without sound.
        Engine->SoundManager = Sound.get();
        RunMainLoop();
        // Calls is not cleared here: a test that compares the result of several runs has to empty
        // it before each one.
        return Calls;
    }

    // The pause screen becomes a scripted State named "Pause".
    void ScriptPauseScreen(std::deque<Step> steps)
    {
        // The steps are copied for each screen made, so every pause starts its script from the
        // beginning. Its calls land in the same list as those of A and B.
        GameStateManager::RegisterPauseScreen(
            [this, steps] { return std::make_unique<ScriptedState>("Pause", Calls, steps); });
    }

    // A sound manager with the three buses, which the next Run hands to the engine.
    void StartSound()
    {
        Folder.WriteFile("sounds/Master Bank.bank", "bus Background\nbus Effects\nbus Menus\n");
        Folder.WriteFile("sounds/Master Bank.strings.bank", "");
        Sound = std::make_unique<Modules::SoundManager>();
    }

    // Needs StartSound first, as it goes through Sound.
    Platform::SoundBus& Bus(const std::string& name) const
    {
        Platform::SoundBus* bus = nullptr;
        Sound->GetSystem()->GetBus("bus:/" + name, bus);
        return *bus;
    }

    // Compares whole lines, so counting "Start frame" gives the number of frames begun.
    int CountLines(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : Output.Lines())
            count += line == text ? 1 : 0;
        return count;
    }

    std::vector<std::string> Calls;
    // Owned here and lent to the engine as a plain pointer; one manager can thus serve several
    // runs in a row.
    std::unique_ptr<Modules::SoundManager> Sound;
};

TEST_F(GameStateManagerTest, ActionsMoveThroughTheList)
{
    struct Case
    {
        const char* Name;
        std::deque<Step> A;
        std::deque<Step> B;
        CallList Expected;
    };
    // In the first case A moves on to B, B wraps round to A, and A, entered again with no step
    // left, quits. Most cases rely on that ending; the one with an unknown name quits by a step,
    // after a second Update with no Deinitialize between the two.
    const Case cases[] = {
        {"next state after the last wraps to the first",
         {Act(Modules::NextState)},
         {Act(Modules::NextState)},
         {"A Load", "A Initialize", "A Update", "A Deinitialize", "A Unload", "B Load", "B Initialize", "B Update",
          "B Deinitialize", "B Unload", "A Load", "A Initialize", "A Update", "A Deinitialize", "A Unload"}},
        {"restart re-initialises without unloading",
         {Act(Modules::Restart)},
         {},
         {"A Load", "A Initialize", "A Update", "A Deinitialize", "A Initialize", "A Update", "A Deinitialize",
          "A Unload"}},
        {"continue runs another frame",
         {Act(Modules::Continue)},
         {},
         {"A Load", "A Initialize", "A Update", "A Update", "A Deinitialize", "A Unload"}},
        {"going to the current state leaves and enters it again",
         {GoTo("A")},
         {},
         {"A Load", "A Initialize", "A Update", "A Deinitialize", "A Unload", "A Load", "A Initialize", "A Update",
          "A Deinitialize", "A Unload"}},
        {"going to an unknown name changes nothing",
         {GoTo("Nowhere"), Act(Modules::Quit)},
         {},
         {"A Load", "A Initialize", "A Update", "A Update", "A Deinitialize", "A Unload"}},
    };
    for (const Case& c : cases)
    {
        Calls.clear();
        EXPECT_EQ(Run(c.A, c.B), c.Expected) << c.Name;
    }
}

TEST_F(GameStateManagerTest, EveryFrameIsFramedByItsLines)
{
    Run({Act(Modules::Continue), Act(Modules::NextState)}, {});
    // Two frames of A, then one of B, which quits.
    EXPECT_EQ(Output.Lines(), (std::vector<std::string>{"Start frame", "End frame", "Start frame", "End frame",
                                                        "Start frame", "End frame"}));
}

TEST_F(GameStateManagerTest, SetStatePrintsTheNamesItTries)
{
    Run({GoTo("B")});
    EXPECT_EQ(LinesWithout({"Start frame", "End frame"}),
              (std::vector<std::string>{"===", "A", "B", "Found state B"}));
}

// A finale asks for its next State every frame until it comes; a game
// without that State names it once and plays on.
TEST_F(GameStateManagerTest, AStateTheGameLacksIsNamedOnceAndNothingChanges)
{
    // The 100 failed requests should print the list of names and the message once between them,
    // while the later request for B prints its own list. That makes 102 frames: 100 that ask in
    // vain, one that finds B, and one of B, which quits.
    const std::deque<Step> asking(100, GoTo("Nowhere"));
    std::deque<Step> steps = asking;
    steps.push_back(GoTo("B"));
    Run(steps);
    EXPECT_EQ(LinesWithout({"Start frame", "End frame"}),
              (std::vector<std::string>{"===", "A", "B", "No state named Nowhere; the game goes on where it is", "===",
                                        "A", "B", "Found state B"}));
    EXPECT_EQ(CountLines("Start frame"), 102);
    EXPECT_EQ(Calls.back(), "B Unload");
}

TEST_F(GameStateManagerTest, LosingAndRegainingTheWindowCountsFreezes)
{
    // Losing focus and being minimized count separately, so the count goes 1, 2, 1, 0, and only
    // the return to 0 unfreezes. The step polls itself, so all of it happens within one Update and
    // A goes on to its next frame without being initialized again.
    const Step windowAwayAndBack = [](GameStateManager&) {
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        GlobalEngine->GetInput().Poll();
    };
    Run({windowAwayAndBack});
    EXPECT_EQ(LinesWithout({"Start frame", "End frame"}),
              (std::vector<std::string>{"Window 1 lost keyboard focus", "FreezeCount = 1", "Window 1 minimized",
                                        "FreezeCount = 2", "Window 1 exposed", "FreezeCount = 1",
                                        "Window 1 gained keyboard focus", "FreezeCount = 0", "Unfreezing"}));
    EXPECT_EQ(Calls, (CallList{"A Load", "A Initialize", "A Update", "A Update", "A Deinitialize", "A Unload"}));
}

TEST_F(GameStateManagerTest, FrozenLoopWaitsForTheWindowAndResumesTheSavedAction)
{
    // Three frames are expected: the one that freezes, the next of A after the wait, which moves
    // on, and one of B. The event that ends the wait is pushed after the poll, so that the step
    // leaves the game still frozen.
    const Step loseFocusThenQueueReturn = [](GameStateManager& manager) {
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        GlobalEngine->GetInput().Poll();
        EXPECT_EQ(manager.GetAction(), Modules::Frozen);
        // Seen only by the frozen wait's own poll.
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    };
    Run({loseFocusThenQueueReturn, Act(Modules::NextState)}, {Act(Modules::Quit)});
    EXPECT_TRUE(Output.Contains("Unfreezing"));
    EXPECT_EQ(CountLines("Start frame"), 3);
}

TEST_F(GameStateManagerTest, QuitRequestEndsAFrozenWait)
{
    // The window never returns here; only the quit request, left in the queue for the frozen wait,
    // can end it. The count still has to come back to 0 without the line "Unfreezing", and A's
    // second step never runs, hence one frame.
    const Step loseFocusThenQuit = [](GameStateManager&) {
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        GlobalEngine->GetInput().Poll();
        PushQuit();
    };
    Run({loseFocusThenQuit, Act(Modules::Continue)});
    EXPECT_EQ(Engine->GetGameStateManager().GetFreezeCount(), 0);
    EXPECT_FALSE(Output.Contains("Unfreezing"));
    EXPECT_EQ(CountLines("Start frame"), 1);
}

TEST_F(GameStateManagerTest, RecreatedWindowThatNeverReturnsDoesNotHangTheGame)
{
    // No window event is pushed, so the wait has to end without one. If it did not, this test
    // would hang rather than fail.
    const Step windowRecreated = [](GameStateManager& manager) {
        manager.Freeze(nullptr);
        manager.ExpectWindowReturn();
    };
    Run({windowRecreated, Act(Modules::Quit)});
    EXPECT_TRUE(Output.Contains("Unfreezing"));
    EXPECT_EQ(Calls, (CallList{"A Load", "A Initialize", "A Update", "A Update", "A Deinitialize", "A Unload"}));
}

TEST_F(GameStateManagerTest, ReturnWithoutFreezeDoesNothing)
{
    // A return with nothing frozen must not take the count to -1, which would put later pairs of
    // freeze and return out of step.
    GameStateManager& manager = Engine->GetGameStateManager();
    manager.Unfreeze(nullptr);
    EXPECT_EQ(manager.GetFreezeCount(), 0);
    EXPECT_EQ(manager.GetAction(), Modules::Continue);
    EXPECT_TRUE(Output.Lines().empty());
}

TEST_F(GameStateManagerTest, PauseScreenRunsInPlaceOfTheStateWithTheGameBusesLowered)
{
    struct Case
    {
        const char* Name;
        Modules::StateAction EndsPause;
        CallList Expected;
    };
    // A is neither deinitialized nor unloaded before the pause screen loads: it stays as it was
    // underneath, which lets Continue go straight to its next Update.
    const CallList paused = {"A Load",     "A Initialize",     "A Update",          "Pause Load",
                             "Pause Initialize", "Pause Update", "Pause Deinitialize", "Pause Unload"};
    const auto then = [&paused](CallList rest) {
        CallList calls = paused;
        calls.insert(calls.end(), rest.begin(), rest.end());
        return calls;
    };
    // The action that ends the pause is carried out on A, not on the pause screen, which is left
    // first in every case. After Restart, A is initialized anew, finds its script used up and
    // quits.
    const Case cases[] = {
        {"continue resumes the state where it stood", Modules::Continue,
         then({"A Update", "A Deinitialize", "A Unload"})},
        {"quit leaves the pause screen before the state", Modules::Quit, then({"A Deinitialize", "A Unload"})},
        {"restart re-initialises the state without unloading it", Modules::Restart,
         then({"A Deinitialize", "A Initialize", "A Update", "A Deinitialize", "A Unload"})},
    };
    StartSound();
    for (const Case& c : cases)
    {
        Calls.clear();
        const Modules::StateAction ends = c.EndsPause;
        // The lowered levels are checked from within the pause screen's own step, as they are back
        // at 1.0 once the run is over. Menus keeps its full level.
        ScriptPauseScreen({[this, ends](GameStateManager& manager) {
            EXPECT_EQ(manager.GetCurrentState()->GetName(), "Pause");
            EXPECT_EQ(Bus("Background").GetFaderLevel(), 0.2f);
            EXPECT_EQ(Bus("Effects").GetFaderLevel(), 0.2f);
            EXPECT_EQ(Bus("Menus").GetFaderLevel(), 1.0f);
            manager.SetAction(ends);
        }});
        EXPECT_EQ(Run({Act(Modules::Pause)}), c.Expected) << c.Name;
        EXPECT_EQ(Bus("Background").GetFaderLevel(), 1.0f) << c.Name;
        EXPECT_EQ(Bus("Effects").GetFaderLevel(), 1.0f) << c.Name;
    }
}

TEST_F(GameStateManagerTest, ActionChosenWhileFrozenResumesTheBusesUnlessItQuits)
{
    struct Case
    {
        Modules::StateAction Chosen;
        bool PausedAfter;
    };
    // Quitting leaves the buses paused, while an action that keeps the game running has to resume
    // them, although the window never regained focus.
    const Case cases[] = {{Modules::NextState, false}, {Modules::Restart, false}, {Modules::Quit, true}};
    StartSound();
    for (const Case& c : cases)
    {
        const Modules::StateAction chosen = c.Chosen;
        const Step loseFocusThenChoose = [this, chosen](GameStateManager& manager) {
            PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
            GlobalEngine->GetInput().Poll();
            EXPECT_TRUE(Bus("Menus").IsPaused());
            // Choosing an action ends the freeze at once: the count drops to 0 within the call, so
            // the loop has no window to wait for.
            manager.SetAction(chosen);
            EXPECT_EQ(manager.GetFreezeCount(), 0);
        };
        // Which Quit ends the run depends on the case: B's after NextState, A's second step after
        // Restart, and neither when the chosen action is itself Quit.
        Run({loseFocusThenChoose, Act(Modules::Quit)}, {Act(Modules::Quit)});
        for (const char* bus : {"Background", "Effects", "Menus"})
            EXPECT_EQ(Bus(bus).IsPaused(), c.PausedAfter) << chosen << " " << bus;
        // The sound manager is shared by all the cases, so buses left paused by a quit would carry
        // over into a case that follows it.
        Sound->ResumeAll();
    }
}
}
