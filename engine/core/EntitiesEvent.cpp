/*
 * Sets the name and leaves Entities empty, to be filled afterwards.
 */
#include "engine/core/EntitiesEvent.h"

namespace VantorEngine
{
EntitiesEvent::EntitiesEvent(const std::string& name)
    : Event(name)
{
}
}
