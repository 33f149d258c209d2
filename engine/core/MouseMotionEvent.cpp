/*
 * Stores a motion event's numbers as given and prints them one to a line, leaving out the event's
 * name and a final line end.
 */
#include "engine/core/MouseMotionEvent.h"

namespace VantorEngine
{
MouseMotionEvent::MouseMotionEvent(const std::string& name, int x, int y, int relativeX, int relativeY)
    : Event(name)
    , X(x)
    , Y(y)
    , RelativeX(relativeX)
    , RelativeY(relativeY)
{
}

std::ostream& operator<<(std::ostream& stream, const MouseMotionEvent& event)
{
    return stream << "X: " << event.X << '\n'
                  << "Y: " << event.Y << '\n'
                  << "Relative X: " << event.RelativeX << '\n'
                  << "Relative Y: " << event.RelativeY;
}
}
