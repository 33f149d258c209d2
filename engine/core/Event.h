#pragma once

#include <string>

namespace VantorEngine
{
// A named message between objects. Listeners get a pointer to it and know its
// class from the name they subscribed to; senders make it on the stack and it
// lives only for the delivery.
class Event
{
public:
    explicit Event(const std::string& name);

    std::string EventName;
};
}
