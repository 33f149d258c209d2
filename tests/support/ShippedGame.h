#pragma once

#include <string>
#include <vector>

#include <SDL.h>

#include "tests/support/SteppedLevel.h"

namespace Testing
{
// The game as it ships: its level list, its levels' names and the routes
// recorded through them, and a working folder that sees the real assets.
class ShippedGame
{
public:
    // One key going down or up at the start of a frame.
    struct KeyPress
    {
        int Frame;
        SDL_Keycode Key;
        bool Down;
    };

    // Routes are recorded at 60 frames a second.
    static constexpr int RouteRate = 60;

    static const std::string& AssetFolder();

    // The level files Game.json lists, in its order.
    static std::vector<std::string> LevelFiles();
    // The State name the level file gives.
    static std::string LevelName(const std::string& file);

    // The route recorded through the level of the name. A route file holds
    // one press a line, "frame key down|up", frames counted from 1 and the
    // key as the character it types; "#" starts a comment.
    static std::vector<KeyPress> ReadRoute(const std::string& levelName);
    // Plays a route through the input module at framesPerSecond: before each
    // frame, the presses of that frame are queued as the window system would
    // queue them.
    static SteppedLevel::Step Player(std::vector<KeyPress> route, int framesPerSecond);

    // Makes the asset folders the levels read visible from folder.
    static void LinkAssets(const std::string& folder);
};
}
