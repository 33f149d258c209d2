#pragma once

#include <ostream>
#include <string>

#include "engine/core/Event.h"

namespace VantorEngine
{
// "MouseMotion": the pointer's window pixel position and its move since the
// last one, both with y counted upward.
class MouseMotionEvent : public Event
{
public:
    explicit MouseMotionEvent(const std::string& name, int x = 0, int y = 0, int relativeX = 0, int relativeY = 0);

    int X;
    int Y;
    int RelativeX;
    int RelativeY;
};

// Four lines "X: ", "Y: ", "Relative X: ", "Relative Y: ", no final line end.
std::ostream& operator<<(std::ostream& stream, const MouseMotionEvent& event);
}
