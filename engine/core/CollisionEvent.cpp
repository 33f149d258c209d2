/*
 * Keeps side exactly as given, with no check against its range.
 */
#include "engine/core/CollisionEvent.h"

namespace VantorEngine
{
CollisionEvent::CollisionEvent(Entity* other, std::uint8_t side)
    : Event("Collision")
    , Other(other)
    , Side(side)
{
}
}
