/*
 * Stores the key and state as given, beside the event's name.
 */
#include "engine/core/KeyboardEvent.h"

namespace VantorEngine
{
KeyboardEvent::KeyboardEvent(const std::string& name, int key, int state)
    : Event(name)
    , Key(key)
    , State(state)
{
}
}
