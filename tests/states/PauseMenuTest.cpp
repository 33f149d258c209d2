#include "game/states/PauseMenu.h"

#include <memory>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Level.h"
#include "tests/support/EngineFixture.h"

namespace
{
using namespace VantorEngine;

// The pause screen as the player meets it: in its first frame Escape is
// pressed again, and the quit request after it is only seen back in the level.
class PressEscapeAgain : public PauseMenu
{
public:
    void Update() override
    {
        ++Frames;
        Testing::EngineFixture::PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
        PauseMenu::Update();
        Testing::EngineFixture::PushQuit();
    }

    static inline int Frames = 0;
};

class PauseMenuTest : public Testing::EngineFixture
{
protected:
    PauseMenuTest()
    {
        Modules::GameStateManager::RegisterPauseScreen([] { return std::make_unique<PressEscapeAgain>(); });
        PressEscapeAgain::Frames = 0;
    }

    ~PauseMenuTest() override { Modules::GameStateManager::RegisterPauseScreen(nullptr); }
};

TEST_F(PauseMenuTest, EscapeInALevelRunsThePauseScreenAndEscapeAgainReturns)
{
    Folder.WriteFile("level.json", R"({"State": {"Name": "Moor", "LevelComponents": [{"Type": 16384, "Menu": {"Type": 16384}}]}})");
    Level level("level.json");
    MakeEngine({&level});
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    RunMainLoop();
    EXPECT_EQ(PressEscapeAgain::Frames, 1);
    // One level frame before the pause and one after it; the pause screen's
    // frames print no frame lines.
    int frameLines = 0;
    for (const std::string& line : Output.Lines())
        frameLines += line == "Start frame" ? 1 : 0;
    EXPECT_EQ(frameLines, 2);
}

TEST_F(PauseMenuTest, KeysOtherThanEscapeDoNotPause)
{
    Folder.WriteFile("level.json", R"({"State": {"Name": "Moor", "LevelComponents": [{"Type": 16384}]}})");
    Level level("level.json");
    MakeEngine({&level});
    PushKey(SDL_KEYDOWN, SDLK_p);
    PushQuit();
    RunMainLoop();
    EXPECT_EQ(PressEscapeAgain::Frames, 0);
}
}
