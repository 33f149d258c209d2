/*
 * Stores one subscription: the callback is moved in, while the three pointers are kept without
 * ownership.
 */
#include "engine/core/EventListener.h"

#include <utility>

namespace VantorEngine
{
EventListener::EventListener(const void* sender, const void* receiver, EventCallback callback, Entity* parent)
    : Sender(sender)
    , Receiver(receiver)
    , Callback(std::move(callback))
    , Parent(parent)
{
}
}
