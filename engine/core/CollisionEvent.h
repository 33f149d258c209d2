#pragma once

#include <cstdint>

#include "engine/core/Event.h"

namespace VantorEngine
{
class Entity;

// "Collision", sent to one entity each frame it touches Other; Side is where
// it was hit (0 right, 1 left, 2 bottom, 3 top, 4 none).
class CollisionEvent : public Event
{
public:
    CollisionEvent(Entity* other, std::uint8_t side);

    Entity* Other;
    std::uint8_t Side;
};
}
