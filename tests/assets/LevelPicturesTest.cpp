#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "fuzz/SentEventsOnly.h"
#include "tests/support/FrameCapture.h"
#include "tests/support/ReferencePicture.h"
#include "tests/support/ShippedGame.h"
#include "tests/support/SteppedLevel.h"
#include "tests/support/WindowFixture.h"

// Every shipped level, played along its route in the full window, must show
// exactly the pictures kept beside this test at the first frame and at every
// fiftieth up to the three hundredth.

namespace
{
using Testing::ShippedGame;

const std::string ReferenceFolder = std::string(QUIETMOOR_SOURCE_DIR) + "/tests/assets/references/";
constexpr int PictureEvery = 50;
constexpr int LastPicture = 300;

bool IsPictureFrame(int frame)
{
    return frame == 1 || (frame % PictureEvery == 0 && frame <= LastPicture);
}

class LevelPictures : public Testing::WindowFixture, public ::testing::WithParamInterface<std::string>
{
protected:
    LevelPictures() { ShippedGame::LinkAssets(Folder.Path()); }

private:
    // Other tests' windows share the display: only the route is heard.
    Fuzzing::SentEventsOnly Filter;
};

TEST_P(LevelPictures, LookAsTheyAlwaysHave)
{
    const std::vector<std::string> files = ShippedGame::LevelFiles();
    const std::string name = ShippedGame::LevelName(GetParam());
    // The last level has no route: nothing is pressed there.
    const bool hasRoute = GetParam() != files.back();
    Testing::SteppedLevel level(
        GetParam(), Testing::SteppedLevel::Repeat(
                        LastPicture, hasRoute ? ShippedGame::Player(ShippedGame::ReadRoute(name), ShippedGame::RouteRate)
                                              : Testing::SteppedLevel::Step()));
    Testing::FrameCapture capture;
    int pictures = 0;
    GameWindow->SetBeforePresent([&] {
        const int frame = level.GetFrame();
        if (!IsPictureFrame(frame))
            return;
        capture.Read(Width, Height);
        const std::string file = name + "-" + std::to_string(frame) + ".png";
        EXPECT_TRUE(Testing::ReferencePicture::Matches(ReferenceFolder + file, capture.Bytes(), Width, Height));
        ++pictures;
    });
    // Particles and whatever else draws from the generator start as in a
    // fresh game.
    VantorEngine::ResetRandom();
    MakeEngine({&level});
    RunMainLoop();
    EXPECT_EQ(pictures, 1 + LastPicture / PictureEvery);
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info)
{
    return ShippedGame::ShortName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelPictures, ::testing::ValuesIn(ShippedGame::LevelFiles()), TestName);
}
