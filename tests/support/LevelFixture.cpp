#include "tests/support/LevelFixture.h"

#include <algorithm>

namespace Testing
{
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
}
