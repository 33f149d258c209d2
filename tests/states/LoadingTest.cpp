/*
 * Steps the loading screen by hand, one Update at a time, and checks the printed lines, the bar's
 * width and the state action after each. Asset files must be written before StartLoading, because
 * the engine it makes lists the folders as they are then.
 */
#include "game/states/Loading.h"

#include <gtest/gtest.h>

#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "tests/support/WindowFixture.h"

namespace
{
using namespace VantorEngine;

class LoadingTest : public Testing::WindowFixture
{
protected:
    // An engine that lists the asset folders written so far.
    void StartLoading()
    {
        MakeEngine({});
        Screen.Initialize();
    }

    float BarWidth() { return Screen.GetEntityByName("Bar", true)->GetComponent<Components::Transform>(true)->ScaleX; }
    Modules::StateAction Action() const { return Engine->GetGameStateManager().GetAction(); }

    Loading Screen{"Game.json"};
};
}

TEST_F(LoadingTest, LoadsOneListedFilePerFrameGrowingTheBarThenMovesOn)
{
    // The files are written in the order in which they are expected to load. The broken mesh and
    // the empty image must still be reported and move the bar on, so a bad file does not stop the
    // loading.
    Folder.WriteFile("levels/one.json", "{}");
    Folder.WriteFile("blueprints/Thing", "{}");
    Folder.WriteFile("meshes/broken.json", "not a mesh");
    Folder.WriteFile("images/missing.png", "");
    StartLoading();
    const std::vector<std::string> expected = {"one.json", "Thing", "broken.json", "missing.png"};
    for (size_t frame = 0; frame < expected.size(); ++frame)
    {
        // Cleared before each Update, so the expected line must come from this very frame.
        Output.Clear();
        Screen.Update();
        EXPECT_TRUE(Output.Contains("Loaded " + expected[frame])) << frame;
        // With these four files the bar reads 5, 10, 15 and 20.
        EXPECT_FLOAT_EQ(BarWidth(), 5.0f * (frame + 1));
        EXPECT_NE(Action(), Modules::NextState);
    }
    // The fourth file's frame does not move on yet; it takes a fifth Update, with nothing left to
    // load.
    Screen.Update();
    EXPECT_EQ(Action(), Modules::NextState);
    Screen.Deinitialize();
}

TEST_F(LoadingTest, WithNoAssetsTheFirstFrameMovesOn)
{
    StartLoading();
    Screen.Update();
    EXPECT_EQ(Action(), Modules::NextState);
    EXPECT_FLOAT_EQ(BarWidth(), 0.0f);
    Screen.Deinitialize();
}

TEST_F(LoadingTest, EnteringAgainRebuildsTheSceneAndLoadsEverythingAgain)
{
    Folder.WriteFile("levels/one.json", "{}");
    StartLoading();
    Screen.Update();
    const EntityID firstFox = Screen.GetEntityByName("Player", true)->GetID();
    Screen.Deinitialize();
    // Drops the first round's output, or its "Loaded one.json" would satisfy the check at the end.
    Output.Clear();
    Screen.Initialize();
    EXPECT_NE(Screen.GetEntityByName("Player", true)->GetID(), firstFox);
    EXPECT_FLOAT_EQ(BarWidth(), 0.0f);
    Screen.Update();
    EXPECT_TRUE(Output.Contains("Loaded one.json"));
    Screen.Deinitialize();
}
