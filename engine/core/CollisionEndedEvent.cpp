/*
 * Passes the fixed event name to the base and stores the pointer unchecked.
 */
#include "engine/core/CollisionEndedEvent.h"

namespace VantorEngine
{
CollisionEndedEvent::CollisionEndedEvent(Entity* other)
    : Event("CollisionEnded")
    , Other(other)
{
}
}
