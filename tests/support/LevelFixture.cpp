#include "tests/support/LevelFixture.h"

#include <algorithm>

#include "engine/core/CollisionEvent.h"
#include "engine/core/CollisionStartedEvent.h"
#include "engine/core/Entity.h"

namespace Testing
{
namespace
{
constexpr std::uint8_t TriggerSide = 4;
}

void ScriptedLevel::Update()
{
    ++Frame;
    if (Frame >= Frames)
        EngineFixture::PushQuit();
    if (BeforeFrame)
        BeforeFrame(*this, Frame);
    Level::Update();
    if (AfterFrame)
        AfterFrame(*this, Frame);
}

LevelFixture::LevelFixture()
{
    Sound = std::make_unique<VantorEngine::Modules::SoundManager>();
    Engine->SoundManager = Sound.get();
}

LevelFixture::~LevelFixture()
{
    if (Engine)
        Engine->SoundManager = nullptr;
}

void LevelFixture::RunLevel(const std::string& text, int frameCount, double dt, ScriptedLevel::Step before,
                            ScriptedLevel::Step after)
{
    Folder.WriteFile("Level.json", text);
    ScriptedLevel level("Level.json");
    level.Frames = frameCount;
    level.BeforeFrame = std::move(before);
    level.AfterFrame = std::move(after);
    MakeEngine({&level});
    Engine->SoundManager = Sound.get();
    // The first frame too sees a frame of dt behind it.
    VantorEngine::Modules::FrameRateController& frames = Engine->GetFrameRateController();
    frames.UseFixedFrameTime(dt);
    frames.StartFrame();
    frames.EndFrame();
    Output.Clear();
    RunMainLoop();
}

long LevelFixture::Printed(const std::string& line) const
{
    const std::vector<std::string> lines = Output.Lines();
    return std::count(lines.begin(), lines.end(), line);
}

void LevelFixture::Touch(VantorEngine::Entity& body, VantorEngine::Entity& box)
{
    KeepTouching(body, box);
    auto& dispatcher = VantorEngine::GlobalEngine->GetEventDispatcher();
    const VantorEngine::CollisionStartedEvent boxStarted(&body, TriggerSide);
    dispatcher.DispatchToParent(&boxStarted, &box);
    const VantorEngine::CollisionStartedEvent bodyStarted(&box, TriggerSide);
    dispatcher.DispatchToParent(&bodyStarted, &body);
}

void LevelFixture::KeepTouching(VantorEngine::Entity& body, VantorEngine::Entity& box)
{
    auto& dispatcher = VantorEngine::GlobalEngine->GetEventDispatcher();
    const VantorEngine::CollisionEvent boxCollision(&body, TriggerSide);
    dispatcher.DispatchToParent(&boxCollision, &box);
    const VantorEngine::CollisionEvent bodyCollision(&box, TriggerSide);
    dispatcher.DispatchToParent(&bodyCollision, &body);
}
}
