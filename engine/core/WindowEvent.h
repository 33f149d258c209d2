#pragma once

#include <string>

#include "engine/core/Event.h"

namespace VantorEngine
{
// A change of the window, named from WindowEventNames.
class WindowEvent : public Event
{
public:
    WindowEvent(const std::string& name, int data1, int data2);

    int Data1;
    int Data2;
};

// The names of SDL's window events 1 to 14, in that order: SDL's event id
// minus one is the index.
extern const std::string WindowEventNames[14];
}
