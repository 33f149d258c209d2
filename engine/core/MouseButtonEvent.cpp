/*
 * Passes the name to Event and stores the other values as given, unchecked.
 */
#include "engine/core/MouseButtonEvent.h"

namespace VantorEngine
{
MouseButtonEvent::MouseButtonEvent(const std::string& name, int button, int state, int clicks, const Point& location)
    : Event(name)
    , Button(button)
    , State(state)
    , Clicks(clicks)
    , Location(location)
{
}
}
