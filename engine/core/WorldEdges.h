#pragma once

#include <string>

#include "engine/components/Collision.h"
#include "engine/core/EntityID.h"

namespace VantorEngine
{
class State;

// Where a level's world ends: a screen's height beyond its fixed collision
// boxes, below, above and on either side. A Player past an edge, or at a
// place that is no number at all, has left the world for good (through a
// fault, or with no box to stand on) and dies as on thorns, so the level
// comes back at its last cairn, or at its start, instead of the camera
// following it away for ever.
class WorldEdges
{
public:
    // Finds the Player and the edges of the level as it now stands; again
    // after every restore, which rebuilds both.
    void Measure(State& level);
    // Names, in one line with the level file, a Player that lacks the
    // components that move it and hold it on the ground.
    static void ReportIncompletePlayer(State& level, const std::string& file);
    // Once a frame: a Player beyond an edge is killed, once.
    void Check(State& level);

private:
    bool Inside(const Point& place) const;

    // A Player is there to watch, and no edge is yet passed.
    bool Watching = false;
    EntityID PlayerID = 0;
    Components::Collision::Box Edges{};
};
}
