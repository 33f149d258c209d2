/*
 * Copies the name, so the event does not depend on the caller's string.
 */
#include "engine/core/Event.h"

namespace VantorEngine
{
Event::Event(const std::string& name)
    : EventName(name)
{
}
}
