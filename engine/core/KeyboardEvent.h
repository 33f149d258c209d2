#pragma once

#include <string>

#include "engine/core/Event.h"

namespace VantorEngine
{
// "KeyDown" or "KeyUp": an SDL key code and its state (1 pressed, 0 released).
class KeyboardEvent : public Event
{
public:
    explicit KeyboardEvent(const std::string& name, int key = 0, int state = 0);

    int Key;
    int State;
};
}
