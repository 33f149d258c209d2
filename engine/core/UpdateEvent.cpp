/*
 * Hands a fixed name to the Event base and stores the frame time unchanged.
 */
#include "engine/core/UpdateEvent.h"

namespace VantorEngine
{
UpdateEvent::UpdateEvent(double dt)
    : Event("UpdateEvent")
    , Dt(dt)
{
}
}
