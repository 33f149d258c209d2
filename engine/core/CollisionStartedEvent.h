#pragma once

#include <cstdint>

#include "engine/core/Event.h"

namespace VantorEngine
{
class Entity;

// "CollisionStarted": the first frame two entities touch. OppositeSide is the
// side as the other entity sees it.
class CollisionStartedEvent : public Event
{
public:
    CollisionStartedEvent(Entity* other, std::uint8_t side);

    // Right and left swap, bottom and top swap; anything else is none (4).
    static std::uint8_t Opposite(std::uint8_t side);

    Entity* Other;
    std::uint8_t Side;
    std::uint8_t OppositeSide;
};
}
