#pragma once

#include <cstddef>
#include <vector>

#include "engine/levelcomponents/DepthEntry.h"

namespace VantorEngine
{
class Entity;

namespace LevelComponents
{
// The blend function a part of an entity inherits where its blending mode
// names none: the one last applied before it in the plain frame, which
// draws every entity's parts in depth order. The fast frame draws them in
// another order, so it puts that function in force itself. Reads the depth
// order; draws nothing.
class InheritedBlend
{
public:
    // The parts of an entity in the order the plain frame sets their modes.
    enum class Part
    {
        Cone,
        Sprite,
        Model,
        Text,
        Particles,
        Light
    };

    // Starts a frame in which the mode whose function is in force is atStart.
    void Reset(int atStart);
    // The mode whose function is in force in the plain frame as the part of
    // the entry at index of order sets its own.
    int Before(const std::vector<DepthEntry>& order, std::size_t index, Part part);

private:
    // The mode the part sets in the plain frame, or -1 where it is not drawn.
    static int ModeOf(const Entity& entity, Part part);
    // The mode in force after the parts of entity before until, from inherited.
    static int After(const Entity& entity, Part until, int inherited);

    int AtStart = 0;
    // The mode in force before each entry's parts, found on first need in a
    // frame: few frames have a mode that names no function.
    std::vector<int> EntryStarts;
};
}
}
