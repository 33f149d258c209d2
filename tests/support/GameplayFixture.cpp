/*
 * Plays a level from text and runs a test's script from inside that level's Update. Play sets up
 * the level, engine and sound manager and enters the main loop; the first Update calls the script,
 * which advances the level through Frame, and then asks for Quit. Play returns once the loop has
 * ended.
 */
#include "tests/support/GameplayFixture.h"

#include <gtest/gtest.h>

#include "engine/core/KeyboardEvent.h"
#include "engine/modules/SoundManager.h"

namespace Testing
{
namespace
{
// Runs the script in place of its first frame, then ends the game.
class ScriptedLevel : public VantorEngine::Level
{
public:
    ScriptedLevel(const std::string& file, std::function<void()> script) : Level(file), Script(std::move(script))
    {
    }

    void Update() override
    {
        if (Script)
        {
            // Script is emptied before the call, so an Update reached from within the script would
            // not start it again.
            const std::function<void()> script = std::move(Script);
            Script = nullptr;
            script();
        }
        VantorEngine::GlobalEngine->GetGameStateManager().SetAction(VantorEngine::Modules::Quit);
    }

private:
    std::function<void()> Script;
};
}

GameplayFixture::GameplayFixture() = default;

GameplayFixture::~GameplayFixture()
{
    // Sound is destroyed before the base class destroys Engine, so the engine has to let go of the
    // pointer first.
    if (Engine)
        Engine->SoundManager = nullptr;
}

void GameplayFixture::Play(const std::string& levelText, const std::function<void()>& script)
{
    Folder.WriteFile("Level.json", levelText);
    Level = std::make_unique<ScriptedLevel>("Level.json", script);
    MakeEngine({Level.get()});
    Sound = std::make_unique<VantorEngine::Modules::SoundManager>();
    Engine->SoundManager = Sound.get();
    SetFrameTime(FrameSeconds);
    // Drops what the set-up printed, so the output starts with the main loop.
    Output.Clear();
    RunMainLoop();
}

void GameplayFixture::SetFrameTime(double seconds)
{
    FrameSeconds = seconds;
    VantorEngine::Modules::FrameRateController& frames = Engine->GetFrameRateController();
    frames.UseFixedFrameTime(seconds);
    // The time step is the last frame's length, so one empty frame sets it.
    frames.StartFrame();
    frames.EndFrame();
}

void GameplayFixture::Frame()
{
    // The qualified name bypasses the override: a plain Update call would reach ScriptedLevel and
    // ask for Quit after no level frame at all.
    Level->VantorEngine::Level::Update();
}

void GameplayFixture::Frames(int count)
{
    for (int i = 0; i < count; ++i)
        Frame();
}

VantorEngine::Level& GameplayFixture::Current()
{
    return *Level;
}

VantorEngine::Entity& GameplayFixture::Named(const std::string& name)
{
    return *Level->GetEntityByName(name, true);
}

void GameplayFixture::PressKey(int key)
{
    const VantorEngine::KeyboardEvent event("KeyDown", key, 1);
    // Goes straight to the input module instead of SDL's queue, so no event polling is needed in
    // between.
    Engine->GetEventDispatcher().Dispatch(&event, &Engine->GetInput());
}

void GameplayFixture::Deliver(const VantorEngine::Event& event, const std::string& receiver)
{
    Engine->GetEventDispatcher().DispatchToParent(&event, &Named(receiver));
}
}
