/*
 * Plays test levels inside the engine's main loop and feeds them input. Both Play overloads end in
 * Run, which makes the engine, gives it a sound manager, sets the frame time and enters the loop.
 * Steps then call the static helpers from inside that loop; these reach the engine and its current
 * level through GlobalEngine, so they need a run under way.
 */
#include "tests/support/LevelFixture.h"

#include <algorithm>

#include "engine/core/KeyboardEvent.h"
#include "engine/core/MouseButtonEvent.h"
#include "engine/core/MouseMotionEvent.h"
#include "tests/support/WindowFixture.h"

namespace Testing
{
namespace
{
void Send(const VantorEngine::Event& event)
{
    VantorEngine::GlobalEngine->GetEventDispatcher().Dispatch(&event, &VantorEngine::GlobalEngine->GetInput());
}
}

template <typename Base>
LevelFixture<Base>::LevelFixture() = default;

template <typename Base>
LevelFixture<Base>::~LevelFixture()
{
    // Sound belongs to this class and is destroyed before the base class's members, so the engine
    // has to let go of it first. Engine is null when nothing was run.
    if (this->Engine)
        this->Engine->SoundManager = nullptr;
}

template <typename Base>
void LevelFixture<Base>::SetFrameTime(double seconds)
{
    // Kept for Run, which applies it to each engine it makes. The rest needs an engine to exist
    // already.
    FrameSeconds = seconds;
    VantorEngine::Modules::FrameRateController& frames = this->Engine->GetFrameRateController();
    frames.UseFixedFrameTime(seconds);
    // The time step is the last frame's length, so one empty frame sets it.
    frames.StartFrame();
    frames.EndFrame();
}

template <typename Base>
void LevelFixture<Base>::Play(const std::string& text, std::vector<Step> steps, Step afterFrame)
{
    this->Folder.WriteFile("Level.json", text);
    Played = std::make_unique<SteppedLevel>("Level.json", std::move(steps));
    Played->AfterFrame = std::move(afterFrame);
    Run({Played.get()});
}

template <typename Base>
void LevelFixture<Base>::Play(const std::string& text, const std::function<void()>& script)
{
    // Holding script by reference is enough, because the step runs before this call returns.
    Play(text, std::vector<Step>{[&script](SteppedLevel&) { script(); }});
}

template <typename Base>
void LevelFixture<Base>::Run(const std::vector<SteppedLevel*>& levels)
{
    this->MakeEngine({levels.begin(), levels.end()});
    Sound = std::make_unique<VantorEngine::Modules::SoundManager>();
    this->Engine->SoundManager = Sound.get();
    SetFrameTime(FrameSeconds);
    // Drops what setting up printed, so that Printed counts only lines from the main loop.
    this->Output.Clear();
    this->RunMainLoop();
}

template <typename Base>
void LevelFixture<Base>::Frame()
{
    // The qualified name bypasses virtual dispatch, so an override in SteppedLevel is not entered
    // again from within its own step.
    Current().VantorEngine::Level::Update();
}

template <typename Base>
void LevelFixture<Base>::Frames(int count)
{
    for (int i = 0; i < count; ++i)
        Frame();
}

template <typename Base>
SteppedLevel& LevelFixture<Base>::Current()
{
    // Throws std::bad_cast when the current State is not a SteppedLevel.
    return dynamic_cast<SteppedLevel&>(*VantorEngine::GlobalEngine->GetGameStateManager().GetCurrentState());
}

template <typename Base>
VantorEngine::Entity& LevelFixture<Base>::Named(const std::string& name)
{
    return *Current().GetEntityByName(name, true);
}

template <typename Base>
void LevelFixture<Base>::PressKey(int key)
{
    Send(VantorEngine::KeyboardEvent("KeyDown", key, 1));
}

template <typename Base>
void LevelFixture<Base>::ReleaseKey(int key)
{
    Send(VantorEngine::KeyboardEvent("KeyUp", key, 0));
}

template <typename Base>
void LevelFixture<Base>::Press(int button, const VantorEngine::Point& where)
{
    // A press counts as a single click; a double click is told by Release with clicks = 2.
    Send(VantorEngine::MouseButtonEvent("MouseButtonDown", button, 1, 1, where));
}

template <typename Base>
void LevelFixture<Base>::Release(int button, const VantorEngine::Point& where, int clicks)
{
    Send(VantorEngine::MouseButtonEvent("MouseButtonUp", button, 0, clicks, where));
}

template <typename Base>
void LevelFixture<Base>::Move(int x, int y)
{
    Send(VantorEngine::MouseMotionEvent("MouseMotion", x, y));
}

template <typename Base>
void LevelFixture<Base>::Deliver(const VantorEngine::Event& event, const std::string& receiver)
{
    VantorEngine::GlobalEngine->GetEventDispatcher().DispatchToParent(&event, &Named(receiver));
}

template <typename Base>
long LevelFixture<Base>::Printed(const std::string& line) const
{
    const std::vector<std::string> lines = this->Output.Lines();
    // Only whole lines count, not lines that merely contain the text.
    return std::count(lines.begin(), lines.end(), line);
}

// The templates are defined in this file, so a fixture on another Base needs its own line here to
// link.
template class LevelFixture<EngineFixture>;
template class LevelFixture<WindowFixture>;
}
