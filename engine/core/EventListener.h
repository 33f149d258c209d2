#pragma once

#include <functional>

namespace VantorEngine
{
class Entity;
class Event;

using EventCallback = std::function<void(const Event*)>;

// One subscription to an event name: who subscribed, its handler bound to it,
// and for a component's per-entity subscription the entity that owns it.
class EventListener
{
public:
    EventListener(const void* sender, const void* receiver, EventCallback callback, Entity* parent);

    // A listener with no sender filter whose callback is receiver's handler.
    template <typename T>
    static EventListener Bind(T* receiver, void (T::*handler)(const Event*), Entity* parent = nullptr);

    // Broadcasts from other senders are not delivered; null accepts any.
    const void* Sender;
    // The subscriber: the key that detaches it.
    const void* Receiver;
    EventCallback Callback;
    // The owner entity for names delivered to one entity; null otherwise.
    Entity* Parent;
};

template <typename T>
EventListener EventListener::Bind(T* receiver, void (T::*handler)(const Event*), Entity* parent)
{
    return EventListener(nullptr, receiver, [receiver, handler](const Event* event) { (receiver->*handler)(event); },
        parent);
}
}
