#include "tests/support/ShippedGame.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/ArraySerializer.h"
#include "engine/core/Serializer.h"
#include "tests/support/EngineFixture.h"

namespace Testing
{
namespace
{
// The frame, at framesPerSecond, that first sees a press made when frame
// routeFrame of the route starts: the first frame that starts at or after
// that moment, as a slower machine polls a key pressed between two frames.
int FrameAtRate(int routeFrame, int framesPerSecond)
{
    return ((routeFrame - 1) * framesPerSecond + ShippedGame::RouteRate - 1) / ShippedGame::RouteRate + 1;
}
}

const std::string& ShippedGame::AssetFolder()
{
    static const std::string folder = std::string(QUIETMOOR_SOURCE_DIR) + "/assets";
    return folder;
}

std::vector<std::string> ShippedGame::LevelFiles()
{
    VantorEngine::Serializer game;
    game.ReadFile(AssetFolder() + "/Game.json");
    VantorEngine::ArraySerializer levels(game.GetChild("Levels"));
    std::vector<std::string> files;
    for (unsigned index = 0; index < levels.Size(); ++index)
    {
        std::string file;
        levels[index].ReadString("File", file);
        files.push_back(file);
    }
    return files;
}

std::string ShippedGame::LevelName(const std::string& file)
{
    VantorEngine::Serializer level;
    EXPECT_TRUE(level.ReadFile(AssetFolder() + "/" + file)) << file;
    std::string name;
    level.GetChild("State").ReadString("Name", name);
    return name;
}

std::vector<ShippedGame::KeyPress> ShippedGame::ReadRoute(const std::string& levelName)
{
    const std::string path = std::string(QUIETMOOR_SOURCE_DIR) + "/tests/assets/routes/" + levelName + ".route";
    std::vector<KeyPress> route;
    std::ifstream file(path);
    EXPECT_TRUE(file.good()) << path;
    std::string line;
    while (std::getline(file, line))
    {
        std::istringstream words(line.substr(0, line.find('#')));
        KeyPress press{};
        char key = 0;
        std::string direction;
        if (!(words >> press.Frame >> key >> direction))
            continue;
        press.Key = key;
        press.Down = direction == "down";
        route.push_back(press);
    }
    return route;
}

SteppedLevel::Step ShippedGame::Player(std::vector<KeyPress> route, int framesPerSecond)
{
    for (KeyPress& press : route)
        press.Frame = FrameAtRate(press.Frame, framesPerSecond);
    return [route = std::move(route)](SteppedLevel& level) {
        for (const KeyPress& press : route)
            if (press.Frame == level.GetFrame())
                EngineFixture::PushKey(press.Down ? SDL_KEYDOWN : SDL_KEYUP, press.Key);
    };
}

void ShippedGame::LinkAssets(const std::string& folder)
{
    for (const char* assets : {"levels", "blueprints", "sounds", "meshes", "animations", "images", "fonts"})
        std::filesystem::create_directory_symlink(AssetFolder() + "/" + assets, folder + "/" + assets);
}
}
