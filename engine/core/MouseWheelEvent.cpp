/*
 * Stores a wheel turn as given and prints it under the event's own name, so the heading follows
 * whatever name was passed in.
 */
#include "engine/core/MouseWheelEvent.h"

namespace VantorEngine
{
MouseWheelEvent::MouseWheelEvent(const std::string& name, int horizontal, int vertical)
    : Event(name)
    , Horizontal(horizontal)
    , Vertical(vertical)
{
}

std::ostream& operator<<(std::ostream& stream, const MouseWheelEvent& event)
{
    return stream << event.EventName << ":\n"
                  << "Horizontal: " << event.Horizontal << '\n'
                  << "Vertical: " << event.Vertical;
}
}
