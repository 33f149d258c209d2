/*
 * Keeps each listener in two records that must stay in step: the queue of its event name and its
 * receiver's list in Placed. Attach writes to both, while Detach and ReceiverDestroyed take out of
 * both, matching entries by serial. Dispatch walks a copy of one queue inside a DeliveryScope and
 * checks DestroyedReceivers before each call, as the copy may outlive its receivers.
 * DispatchToParent and DispatchTo share DeliverToFirst, which makes a single call and so needs no
 * scope.
 */
#include "engine/modules/EventDispatcher.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"

namespace VantorEngine::Modules
{
class EventDispatcher::DeliveryScope
{
public:
    explicit DeliveryScope(EventDispatcher& dispatcher)
        : Dispatcher(dispatcher)
    {
        ++Dispatcher.DeliveriesUnderWay;
    }

    ~DeliveryScope()
    {
        // Deliveries nest when a callback dispatches again. Only the outermost one, taking the
        // count from 1 to 0, may clear the record, since an outer walk still needs it after an
        // inner one ends.
        if (--Dispatcher.DeliveriesUnderWay == 0)
            Dispatcher.DestroyedReceivers.clear();
    }

    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;

private:
    EventDispatcher& Dispatcher;
};

void EventDispatcher::Attach(const std::string& name, const EventListener& listener)
{
    // Creates the queue at the first listener of a name. Queues are emptied but not erased from
    // the map, which keeps the pointers in Placed valid.
    Queue& queue = Queues[name];
    queue.push_back(Subscription{listener, NextSerial});
    Placed[listener.Receiver].emplace_back(&queue, NextSerial);
    ++NextSerial;
}

void EventDispatcher::Detach(const void* receiver, const std::string& name)
{
    const auto found = Queues.find(name);
    if (found == Queues.end())
        return;
    Queue& queue = found->second;
    const auto first = std::find_if(queue.begin(), queue.end(),
        [receiver](const Subscription& subscription) { return subscription.Listener.Receiver == receiver; });
    if (first == queue.end())
        return;
    // Before the erase, which would leave first, and the serial read through it, invalid.
    Unplace(receiver, first->Serial);
    queue.erase(first);
}

void EventDispatcher::ReceiverDestroyed(const void* receiver)
{
    if (const auto placed = Placed.find(receiver); placed != Placed.end())
    {
        for (const auto& [queue, serial] : placed->second)
            Remove(*queue, serial);
        Placed.erase(placed);
    }
    // Recorded even when Placed had nothing: a receiver that detached earlier may still stand in
    // the copy a running delivery walks.
    if (DeliveriesUnderWay > 0)
        DestroyedReceivers.emplace_back(receiver, NextSerial);
}

void EventDispatcher::Remove(Queue& queue, std::uint64_t serial)
{
    // The binary search relies on serials rising along the queue; Attach appends growing ones and
    // erasing keeps the order.
    const auto found = std::lower_bound(queue.begin(), queue.end(), serial,
        [](const Subscription& subscription, std::uint64_t wanted) { return subscription.Serial < wanted; });
    if (found != queue.end() && found->Serial == serial)
        queue.erase(found);
}

void EventDispatcher::Unplace(const void* receiver, std::uint64_t serial)
{
    const auto placed = Placed.find(receiver);
    if (placed == Placed.end())
        return;
    auto& places = placed->second;
    const auto place = std::find_if(places.begin(), places.end(),
        [serial](const std::pair<Queue*, std::uint64_t>& candidate) { return candidate.second == serial; });
    if (place != places.end())
        places.erase(place);
    if (places.empty())
        Placed.erase(placed);
}

void EventDispatcher::Dispatch(const Event* event, const void* sender)
{
    const Queue* queue = Find(event->EventName);
    if (!queue)
        return;
    // A copy, so callbacks may attach and detach freely while it is walked.
    const std::vector<Subscription> listeners(queue->begin(), queue->end());
    DeliveryScope scope(*this);
    for (const Subscription& subscription : listeners)
    {
        const EventListener& listener = subscription.Listener;
        // A listener without a Sender accepts every sender. The destroyed check comes right before
        // each call because an earlier callback may have destroyed this receiver.
        if ((!listener.Sender || listener.Sender == sender) && !IsDestroyed(subscription))
            listener.Callback(event);
    }
}

bool EventDispatcher::DispatchToParent(const Event* event, const Entity* entity)
{
    if (event->EventName == "Collision")
        Log::Line("Sending " + event->EventName + " to parent " + entity->GetName());
    return DeliverToFirst(event, [entity](const EventListener& listener) { return listener.Parent == entity; });
}

void EventDispatcher::DispatchTo(const Event* event, const void* receiver)
{
    DeliverToFirst(event, [receiver](const EventListener& listener) { return listener.Receiver == receiver; });
}

template <typename Matches>
bool EventDispatcher::DeliverToFirst(const Event* event, Matches matches)
{
    const Queue* queue = Find(event->EventName);
    if (!queue)
        return false;
    // The listener's Sender filter plays no part here; only Dispatch looks at it.
    const auto first = std::find_if(queue->begin(), queue->end(),
        [&matches](const Subscription& subscription) { return matches(subscription.Listener); });
    if (first == queue->end())
        return false;
    // Only one call: copying that one listener is as safe as copying the
    // queue, since the callback may detach itself.
    const EventCallback callback = first->Listener.Callback;
    callback(event);
    return true;
}

const EventDispatcher::Queue* EventDispatcher::Find(const std::string& name) const
{
    const auto found = Queues.find(name);
    return found == Queues.end() ? nullptr : &found->second;
}

bool EventDispatcher::IsDestroyed(const Subscription& subscription) const
{
    return std::any_of(DestroyedReceivers.begin(), DestroyedReceivers.end(),
        [&subscription](const std::pair<const void*, std::uint64_t>& destroyed) {
            // A receiver destroyed when NextSerial is 7 has its listeners up to serial 6 skipped;
            // a new object at the same address attaches from 7 on and is still called.
            return destroyed.first == subscription.Listener.Receiver && subscription.Serial < destroyed.second;
        });
}
}
