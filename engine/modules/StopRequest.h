#pragma once

#include <cstddef>

namespace VantorEngine::Modules
{
// A request to end the game (SIGTERM, SIGINT, the window closed) met by long
// work between frames, such as building a level or the list of levels. The
// work's loops call Check, which throws a StopRequest so that the work
// unwinds at once; the game-state manager then quits as on the Quit action,
// and the entry point ends before the game has started.
class StopRequest
{
public:
    // Whether a stop has been asked for: a stop signal caught, or the window
    // closed and its event not yet polled. The window system's queue is
    // looked at at most every tenth of a second, since that costs a little.
    static bool Made();
    // Throws a StopRequest when one has been made.
    static void Check();
    // Loops that also run every frame ask once in this many items, so a frame
    // of a few hundred pays next to nothing.
    static constexpr std::size_t ItemsPerCheck = 64;
};
}
