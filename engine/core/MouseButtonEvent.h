#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/math/Point.h"

namespace VantorEngine
{
// "MouseButtonDown" or "MouseButtonUp": SDL's button number, state and click
// count, and where it happened in window pixels counted from the bottom edge.
class MouseButtonEvent : public Event
{
public:
    explicit MouseButtonEvent(const std::string& name, int button = 0, int state = 0, int clicks = 0,
        const Point& location = Point(0, 0));

    int Button;
    int State;
    int Clicks;
    Point Location;
};
}
