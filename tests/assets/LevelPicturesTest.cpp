#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "engine/modules/Engine.h"
#include "fuzz/SentEventsOnly.h"
#include "tests/support/Arrival.h"
#include "tests/support/FrameCapture.h"
#include "tests/support/FrameHashes.h"
#include "tests/support/ReferenceSet.h"
#include "tests/support/ShippedGame.h"
#include "tests/support/SteppedLevel.h"
#include "tests/support/WindowFixture.h"

// Every shipped level, played along its route in the full window until it is
// left, must show exactly the pictures it always has: every frame's resolved
// picture is hashed and compared with the hashes kept beside this test
// ("references/NAME.hashes" for Mesa 22, "references/mesa-25/NAME.hashes"
// for Mesa 25: see ReferenceSet). After a change meant to alter what is drawn,
// QUIETMOOR_WRITE_REFERENCES=1 writes the set of the OpenGL in use anew.

namespace
{
using Testing::ShippedGame;

const std::string ReferenceFolder = std::string(QUIETMOOR_SOURCE_DIR) + "/tests/assets/references/";

// The shipped levels in the game's order. Named here rather than read from
// Game.json, so that listing the tests reads no file; a test below holds the
// list to Game.json.
const char* const Levels[] = {"Moor", "Fen", "Hollow", "Roost", "Scree", "Rise", "FinaleTwo"};

// Longer than any route and than the finale: a level not left by then fails.
constexpr int LongestRun = 90 * ShippedGame::RouteRate;

std::string LevelFile(const std::string& name)
{
    return "levels/" + name + ".json";
}

// Where leaving the level leads: the next level, or the title after the last.
std::string NextState(const std::string& name)
{
    const auto at = std::find(std::begin(Levels), std::end(Levels), name);
    return at + 1 == std::end(Levels) ? "MainMenu" : *(at + 1);
}

class LevelPictures : public Testing::WindowFixture, public ::testing::WithParamInterface<const char*>
{
protected:
    LevelPictures() { ShippedGame::LinkAssets(Folder.Path()); }

    // The route's presses, frame by frame; the last level has no route and
    // plays by itself.
    static Testing::SteppedLevel::Step Route(const std::string& name)
    {
        if (name == Levels[std::size(Levels) - 1])
            return Testing::SteppedLevel::Step();
        return ShippedGame::Player(ShippedGame::ReadRoute(name), ShippedGame::RouteRate);
    }

private:
    // Other tests' windows share the display: only the route is heard.
    Fuzzing::SentEventsOnly Filter;
};

TEST(LevelPictureList, NamesEveryShippedLevelInOrder)
{
    std::vector<std::string> shipped;
    for (const std::string& file : ShippedGame::LevelFiles())
        shipped.push_back(ShippedGame::LevelName(file) + " in " + file);
    std::vector<std::string> listed;
    for (const std::string name : Levels)
        listed.push_back(name + " in " + LevelFile(name));
    EXPECT_EQ(listed, shipped);
}

TEST_P(LevelPictures, LookAsTheyAlwaysHaveAllTheWayToTheExit)
{
    const std::string name = GetParam();
    Testing::SteppedLevel level(LevelFile(name), Testing::SteppedLevel::Repeat(LongestRun, Route(name)));
    Testing::Arrival next(NextState(name));
    Testing::FrameCapture capture;
    const std::string version = Testing::ReferenceSet::CurrentVersion();
    Testing::FrameHashes pictures(ReferenceFolder + Testing::ReferenceSet::FolderFor(version) + name + ".hashes");
    GameWindow->SetBeforePresent([&] {
        if (Engine->GetGameStateManager().GetCurrentState() != &level)
            return;
        capture.Read(Width, Height);
        pictures.Check(level.GetFrame(), capture.Bytes(), Width, Height);
    });
    // Particles and whatever else draws from the generator start as in a
    // fresh game.
    VantorEngine::ResetRandom();
    MakeEngine({&level, &next});
    RunMainLoop();
    EXPECT_TRUE(next.Reached) << name << " was not left for " << next.GetName() << " within " << LongestRun
                              << " frames";
    EXPECT_TRUE(pictures.Matches()) << "the set kept for OpenGL " << version
                                    << " (another rasteriser's set is written as docs/reference-pictures.md says)";
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelPictures, ::testing::ValuesIn(Levels),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
}
