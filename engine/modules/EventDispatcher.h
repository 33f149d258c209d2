#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/EventListener.h"

namespace VantorEngine
{
class Entity;
class Event;
}

namespace VantorEngine::Modules
{
// Delivers named events synchronously, inside the call that raises them:
// either to every listener of the name (broadcast) or to the first listener
// that belongs to one entity. Owns the listeners, per name in the order they
// subscribed.
class EventDispatcher
{
public:
    void Attach(const std::string& name, const EventListener& listener);

    // Removes receiver's first listener under name; nothing else.
    void Detach(const void* receiver, const std::string& name);

    // For a subscriber's destructor: drops every listener of receiver, and
    // deliveries already running skip them too, whereas a plain Detach during
    // a delivery still lets that delivery reach the listener.
    void ReceiverDestroyed(const void* receiver);

    // Calls every listener of the event's name whose sender filter accepts
    // sender, in subscription order, over the list as it was when the
    // delivery began: listeners attached meanwhile wait for the next one.
    void Dispatch(const Event* event, const void* sender);

    // Calls only the first listener of the name whose Parent is entity; tells
    // whether there was one.
    bool DispatchToParent(const Event* event, const Entity* entity);

    // Calls only the first listener of the name whose Receiver is receiver.
    void DispatchTo(const Event* event, const void* receiver);

private:
    struct Subscription
    {
        EventListener Listener;
        // Order of attachment, so a destroyed receiver's old listeners can be
        // told from those of a new object at the same address.
        std::uint64_t Serial;
    };
    using Queue = std::deque<Subscription>;

    // Keeps the count of deliveries under way, also when a callback throws.
    class DeliveryScope;

    // Drops the listener of the given serial from queue, if it is there.
    static void Remove(Queue& queue, std::uint64_t serial);
    // Forgets where the listener of the given serial was.
    void Unplace(const void* receiver, std::uint64_t serial);

    const Queue* Find(const std::string& name) const;
    bool IsDestroyed(const Subscription& subscription) const;
    template <typename Matches>
    bool DeliverToFirst(const Event* event, Matches matches);

    std::unordered_map<std::string, Queue> Queues;
    // Every receiver's listeners: their queues (which stay where they are as
    // the map grows) and serials. A queue is in serial order, so a level's
    // thousands of receivers going one by one each find theirs at once,
    // where looking through every queue for each would cost seconds.
    std::unordered_map<const void*, std::vector<std::pair<Queue*, std::uint64_t>>> Placed;
    std::uint64_t NextSerial = 0;
    int DeliveriesUnderWay = 0;
    // Receivers destroyed during the deliveries under way, each with the
    // serial that was next at that moment.
    std::vector<std::pair<const void*, std::uint64_t>> DestroyedReceivers;
};
}
