/*
 * Finds the shipped levels and turns recorded routes into steps that drive a SteppedLevel. A
 * level's name leads to its route file, whose lines become events kept in file order; a player
 * step then queues the due ones in SDL before the level updates. One player works out each event's
 * frame beforehand from a frame rate, the other follows the motion time the engine reports.
 * Pointer events need a current State with a renderer, since their world points become pixels only
 * when they are pushed.
 */
#include "tests/support/ShippedGame.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/components/Camera.h"
#include "engine/core/ArraySerializer.h"
#include "engine/core/Serializer.h"
#include "engine/levelcomponents/Renderer.h"
#include "engine/modules/Engine.h"
#include "fuzz/LevelPlayer.h"
#include "tests/support/EngineFixture.h"

namespace Testing
{
namespace
{
using RouteEvent = ShippedGame::RouteEvent;

// The frame, at framesPerSecond, that first sees a press made when frame
// routeFrame of the route starts: the first frame that starts at or after
// that moment, as a slower machine polls a key pressed between two frames.
int FrameAtRate(int routeFrame, int framesPerSecond)
{
    // Integer division rounded up, between frame numbers that start at 1. At 30 frames a second,
    // route frame 4 gives (3 * 30 + 59) / 60 + 1 = 3: it starts at 0.05 s, after frame 2 (0.033 s)
    // and before frame 3 (0.067 s).
    return ((routeFrame - 1) * framesPerSecond + ShippedGame::RouteRate - 1) / ShippedGame::RouteRate + 1;
}

// Queues the pointer's event at a world point as the window system would,
// in window pixels counted from the top.
void PushPointer(const RouteEvent& event)
{
    const VantorEngine::LevelComponents::Renderer* renderer =
        VantorEngine::LevelComponents::Renderer::OfCurrentState();
    // A failed assertion leaves only this function: the event is dropped and the test fails, but
    // the step goes on.
    ASSERT_NE(renderer, nullptr);
    const VantorEngine::Point pixels = renderer->WorldToScreen(event.World);
    const int x = static_cast<int>(std::lround(pixels.x));
    // Turns the height over: in a window 720 high, a y of 700 becomes row 20.
    const int y = static_cast<int>(std::lround(VantorEngine::Components::Camera::WindowSize().y - pixels.y));
    SDL_Event pushed{};
    if (event.What == RouteEvent::MouseMove)
    {
        pushed.type = SDL_MOUSEMOTION;
        pushed.motion.x = x;
        pushed.motion.y = y;
    }
    else
    {
        const bool down = event.What == RouteEvent::MouseDown;
        pushed.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        pushed.button.button = SDL_BUTTON_LEFT;
        pushed.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        pushed.button.clicks = 1;
        pushed.button.x = x;
        pushed.button.y = y;
    }
    // SDL copies the event into its queue, so the local one may go.
    SDL_PushEvent(&pushed);
}

void Push(const RouteEvent& event)
{
    if (event.What == RouteEvent::KeyDown || event.What == RouteEvent::KeyUp)
        EngineFixture::PushKey(event.What == RouteEvent::KeyDown ? SDL_KEYDOWN : SDL_KEYUP, event.Key);
    else
        PushPointer(event);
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

std::string ShippedGame::ShortName(const std::string& file)
{
    // Without a slash, npos + 1 wraps to 0 and the name starts at the front. For
    // "levels/Moor.json" the name starts at 7 and the last dot is at 11, which leaves the 4
    // letters of "Moor".
    const std::size_t folderEnd = file.find_last_of('/') + 1;
    return file.substr(folderEnd, file.find_last_of('.') - folderEnd);
}

std::string ShippedGame::RoutePath(const std::string& levelName)
{
    return std::string(QUIETMOOR_SOURCE_DIR) + "/tests/assets/routes/" + levelName + ".route";
}

std::vector<RouteEvent> ShippedGame::ReadRoute(const std::string& levelName)
{
    const std::string path = RoutePath(levelName);
    std::vector<RouteEvent> route;
    std::ifstream file(path);
    EXPECT_TRUE(file.good()) << path;
    std::string line;
    while (std::getline(file, line))
    {
        // Without a "#", find gives npos and substr keeps the whole line. Blank and comment lines
        // then yield no frame number and are skipped below.
        std::istringstream words(line.substr(0, line.find('#')));
        RouteEvent event{};
        std::string device;
        std::string action;
        if (!(words >> event.Frame >> device))
            continue;
        if (device == "mouse" && words >> event.World.x >> event.World.y >> action)
            event.What = action == "down" ? RouteEvent::MouseDown
                         : action == "up" ? RouteEvent::MouseUp
                                          : RouteEvent::MouseMove;
        else if ((device.size() == 1 || device == "space") && words >> action)
        {
            // SDL's keycode for a printable key is its unshifted character's code, so letters in a
            // route must be lower case.
            event.Key = device == "space" ? SDLK_SPACE : static_cast<SDL_Keycode>(device[0]);
            event.What = action == "down" ? RouteEvent::KeyDown : RouteEvent::KeyUp;
        }
        else
            ADD_FAILURE() << path << ": unreadable line " << line;
        route.push_back(event);
    }
    return route;
}


SteppedLevel::Step ShippedGame::Player(std::vector<RouteEvent> route, int framesPerSecond)
{
    // Done once on the step's own copy, so the frames compared below are already in the player's
    // rate.
    for (RouteEvent& event : route)
        event.Frame = FrameAtRate(event.Frame, framesPerSecond);
    return [route = std::move(route)](SteppedLevel& level) {
        // At a low rate several events can share a frame: at 30 frames a second, route frames 2
        // and 3 both become frame 2. Going through the whole route pushes them all, in file order.
        for (const RouteEvent& event : route)
            if (event.Frame == level.GetFrame())
                Push(event);
    };
}

SteppedLevel::Step ShippedGame::PlayerInGameTime(std::vector<RouteEvent> route)
{
    // Shared by the copies of the step that each frame gets.
    struct Progress
    {
        double Played = 0.0;
        std::size_t Next = 0;
    };
    auto progress = std::make_shared<Progress>();
    return [route = std::move(route), progress](SteppedLevel&) {
        // The moment in route frames: 0 seconds played is frame 1, half a second is 0.5 * 60 + 1 =
        // 31.
        const double moment = progress->Played * RouteRate + 1.0;
        // Stops at the first event still to come, so the route must be in order of frames; a long
        // frame may release several at once.
        for (; progress->Next < route.size() && route[progress->Next].Frame <= moment; ++progress->Next)
            Push(route[progress->Next]);
        // Added after the pushes, so the first call plays frame 1's events whatever the length of
        // its frame.
        progress->Played += VantorEngine::GlobalEngine->GetFrameRateController().GetUnscaledMotionDt();
    };
}

void ShippedGame::LinkAssets(const std::string& folder)
{
    Fuzzing::LinkAssets(AssetFolder(), folder);
}
}
