#pragma once

#include <string>
#include <vector>

#include <SDL.h>

#include "engine/math/Point.h"
#include "tests/support/SteppedLevel.h"

namespace Testing
{
// The game as it ships: its level list, its levels' names and the routes
// recorded through them, and a working folder that sees the real assets.
class ShippedGame
{
public:
    // One key or mouse button going down or up, or the pointer moving, at
    // the start of a frame.
    struct RouteEvent
    {
        enum Kind
        {
            KeyDown,
            KeyUp,
            MouseDown,
            MouseUp,
            MouseMove
        };
        int Frame;
        Kind What;
        SDL_Keycode Key;
        // Where the pointer is, in world units: turned into window pixels
        // through the level's camera as the frame starts.
        VantorEngine::Point World;
    };

    // Routes are recorded at 60 frames a second.
    static constexpr int RouteRate = 60;

    static const std::string& AssetFolder();

    // The level files Game.json lists, in its order.
    static std::vector<std::string> LevelFiles();
    // The State name the level file gives.
    static std::string LevelName(const std::string& file);
    // The level file's name without its folder and extension ("Moor" for
    // "levels/Moor.json"), found without reading the file: the name of a
    // test about that level, since listing the tests must stay quick.
    static std::string ShortName(const std::string& file);

    // Where the route through the level of the name is kept.
    static std::string RoutePath(const std::string& levelName);
    // The route recorded through the level of the name. A route file holds
    // one event a line, "#" starting a comment:
    //   frame key down|up            the key as the character it types, or
    //                                "space";
    //   frame mouse x y down|up|move the left button, or the pointer, at the
    //                                world point (x, y).
    // Frames are counted from 1 at RouteRate frames a second.
    static std::vector<RouteEvent> ReadRoute(const std::string& levelName);
    // Plays a route through the input module at framesPerSecond: before each
    // frame, the events of that frame are queued as the window system would
    // queue them, each in the first frame that starts at or after its moment.
    static SteppedLevel::Step Player(std::vector<RouteEvent> route, int framesPerSecond);
    // Plays a route by the time bodies have moved through, whatever the
    // frames' lengths: before each frame, the events whose moment that time
    // has reached.
    static SteppedLevel::Step PlayerInGameTime(std::vector<RouteEvent> route);

    // Makes the asset folders the levels read visible from folder.
    static void LinkAssets(const std::string& folder);
};
}
