/*
 * OppositeSide is worked out once, here; changing Side later leaves it as it was.
 */
#include "engine/core/CollisionStartedEvent.h"

namespace VantorEngine
{
CollisionStartedEvent::CollisionStartedEvent(Entity* other, std::uint8_t side)
    : Event("CollisionStarted")
    , Other(other)
    , Side(side)
    , OppositeSide(Opposite(side))
{
}

// Flipping the lowest bit turns 2 into 3 and 3 into 2.
std::uint8_t CollisionStartedEvent::Opposite(std::uint8_t side)
{
    // Sides come in pairs: 0 with 1, 2 with 3.
    return side < 4 ? side ^ 1 : 4;
}
}
