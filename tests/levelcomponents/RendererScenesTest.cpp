#include "engine/levelcomponents/Renderer.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bench/DrawingScenes.h"
#include "engine/modules/Engine.h"
#include "tests/support/EmptyState.h"
#include "tests/support/ReferencePicture.h"
#include "tests/support/WindowFixture.h"

// The drawing benchmarks' scenes, drawn small, must show exactly the pictures
// kept beside this test.

namespace
{
const std::string ReferenceFolder = std::string(QUIETMOOR_SOURCE_DIR) + "/tests/levelcomponents/references/";

// The scene's State, current while its one frame is drawn: lights find their
// view through the current State.
class OneFrame : public Testing::EmptyState
{
public:
    void Update() override
    {
        Body();
        VantorEngine::GlobalEngine->GetGameStateManager().SetAction(VantorEngine::Modules::Quit);
    }

    std::function<void()> Body;
};

class RendererScenesTest : public Testing::WindowFixture
{
protected:
    ~RendererScenesTest() override
    {
        // OpenGL objects go while the window's context still exists.
        Stage.DeleteAllEntities();
        Stage.DeleteAllLevelComponents();
    }

    // Builds the scene into the current State, draws one frame of it and
    // compares that with the reference picture of the name.
    void ExpectPicture(const std::function<Bench::DrawnScene(VantorEngine::State&)>& build,
                       const std::string& reference)
    {
        MakeEngine({&Stage});
        Engine->Window = GameWindow.get();
        const Bench::DrawnScene scene = build(Stage);
        Stage.Body = [&] {
            scene.DrawFrame(Stage);
            Present();
        };
        RunMainLoop();
        EXPECT_TRUE(
            Testing::ReferencePicture::Matches(ReferenceFolder + reference, LastPresentedFrame(), Width, Height));
    }

    OneFrame Stage;
};

TEST_F(RendererScenesTest, TheMixedSceneLooksAsItAlwaysHas)
{
    ExpectPicture([](VantorEngine::State& scene) { return Bench::BuildMixedScene(scene, 150, 3); },
                  "MixedScene.png");
}

TEST_F(RendererScenesTest, TheLevelShapedSceneLooksAsItAlwaysHas)
{
    ExpectPicture([](VantorEngine::State& scene) { return Bench::BuildLevelScene(scene, 1000, 8); },
                  "LevelScene.png");
}
}
