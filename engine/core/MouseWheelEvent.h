#pragma once

#include <ostream>
#include <string>

#include "engine/core/Event.h"

namespace VantorEngine
{
// A wheel turn; input does not send it yet.
class MouseWheelEvent : public Event
{
public:
    explicit MouseWheelEvent(const std::string& name, int horizontal = 0, int vertical = 0);

    int Horizontal;
    int Vertical;
};

// The name and ":", then "Horizontal: " and "Vertical: " lines, no final
// line end.
std::ostream& operator<<(std::ostream& stream, const MouseWheelEvent& event);
}
