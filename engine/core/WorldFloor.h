#pragma once

#include <string>

#include "engine/core/EntityID.h"

namespace VantorEngine
{
class State;

// Where a level's world ends below: a screen's height under the lowest of its
// fixed collision boxes. A Player that falls past it has left the world for
// good (through a fault, or with no box to stand on) and dies as on thorns,
// so the level comes back at its last cairn, or at its start, instead of the
// camera following a fall that never ends.
class WorldFloor
{
public:
    // Finds the Player and the floor of the level as it now stands; again
    // after every restore, which rebuilds both.
    void Measure(State& level);
    // Names, in one line with the level file, a Player that lacks the
    // components that move it and hold it on the ground.
    static void ReportIncompletePlayer(State& level, const std::string& file);
    // Once a frame: a Player below the floor is killed, once.
    void Check(State& level);

private:
    // A Player is there to watch, and the floor is not yet passed.
    bool Watching = false;
    EntityID PlayerID = 0;
    float Floor = 0.0f;
};
}
