/*
 * Holds the table of window event names and builds events carrying a name and two integers.
 */
#include "engine/core/WindowEvent.h"

namespace VantorEngine
{
// Order matters: SDL event 5 reads index 4, "Resized".
const std::string WindowEventNames[14] = {
    "Shown",
    "Hidden",
    "Exposed",
    "Moved",
    "Resized",
    "SizeChanged",
    "Minimized",
    "Maximized",
    "Restored",
    "MouseEnter",
    "MouseLeave",
    "FocusGained",
    "FocusLost",
    "Close",
};

WindowEvent::WindowEvent(const std::string& name, int data1, int data2)
    : Event(name)
    , Data1(data1)
    , Data2(data2)
{
}
}
