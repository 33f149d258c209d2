#include "engine/levelcomponents/Renderer.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "bench/DrawingScenes.h"
#include "engine/modules/Engine.h"
#include "tests/support/EmptyState.h"
#include "tests/support/WindowFixture.h"

// The drawing benchmarks' scenes, drawn small, must show exactly the pictures
// kept beside this test. Setting QUIETMOOR_WRITE_REFERENCES=1 writes the
// pictures the renderer draws now in their place instead; do so only for a
// change that is meant to alter what the scenes look like.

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

// R, G, B rows from the top, as an image file holds them, out of a frame read
// bottom row first with alpha.
std::vector<std::uint8_t> TopDownRgb(const std::vector<std::uint8_t>& frame, int width, int height)
{
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(width) * height * 3);
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x)
        {
            const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
            rgb.insert(rgb.end(), frame.begin() + at, frame.begin() + at + 3);
        }
    return rgb;
}

void SaveRgb(const std::string& path, std::vector<std::uint8_t> rgb, int width, int height)
{
    SDL_Surface* image =
        SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), width, height, 24, width * 3, SDL_PIXELFORMAT_RGB24);
    IMG_SavePNG(image, path.c_str());
    SDL_FreeSurface(image);
}

// The picture in the file as top-down R, G, B rows; empty when unreadable.
std::vector<std::uint8_t> LoadRgb(const std::string& path, int& width, int& height)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    SDL_Surface* image = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
    SDL_FreeSurface(loaded);
    std::vector<std::uint8_t> rgb;
    if (!image)
        return rgb;
    width = image->w;
    height = image->h;
    for (int y = 0; y < height; ++y)
    {
        const auto* row = static_cast<const std::uint8_t*>(image->pixels) + y * image->pitch;
        rgb.insert(rgb.end(), row, row + width * 3);
    }
    SDL_FreeSurface(image);
    return rgb;
}

testing::AssertionResult SamePicture(const std::vector<std::uint8_t>& actual, const std::vector<std::uint8_t>& expected,
                                     int width)
{
    if (actual.size() != expected.size())
        return testing::AssertionFailure() << "the pictures differ in size";
    int differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < actual.size(); i += 3)
        if (actual[i] != expected[i] || actual[i + 1] != expected[i + 1] || actual[i + 2] != expected[i + 2])
        {
            if (differing++ == 0)
                first = i;
        }
    if (differing == 0)
        return testing::AssertionSuccess();
    const std::size_t pixel = first / 3;
    return testing::AssertionFailure() << differing << " pixels differ, the first at (" << pixel % width << ", "
                                       << pixel / width << " from the top): (" << int(actual[first]) << ", "
                                       << int(actual[first + 1]) << ", " << int(actual[first + 2]) << ") instead of ("
                                       << int(expected[first]) << ", " << int(expected[first + 1]) << ", "
                                       << int(expected[first + 2]) << ")";
}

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
        const std::vector<std::uint8_t> drawn = TopDownRgb(LastPresentedFrame(), Width, Height);
        const std::string path = ReferenceFolder + reference;
        if (std::getenv("QUIETMOOR_WRITE_REFERENCES"))
        {
            SaveRgb(path, drawn, Width, Height);
            return;
        }
        int width = 0;
        int height = 0;
        const std::vector<std::uint8_t> expected = LoadRgb(path, width, height);
        ASSERT_FALSE(expected.empty()) << "no reference picture " << path;
        ASSERT_EQ(width, Width);
        ASSERT_EQ(height, Height);
        EXPECT_TRUE(SamePicture(drawn, expected, Width)) << reference;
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
