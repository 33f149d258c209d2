/*
 * Pins down who hears an event, in what order, and what happens when subscriptions change in the
 * middle of a delivery. Probes attach listeners under an event name and write each call into a
 * record shared through the fixture, which the tests compare with the expected sequence. An action
 * hung on a probe runs inside the delivery, and there it detaches, attaches, destroys, throws or
 * broadcasts again. Broadcasts go to all matching listeners, while the directed dispatches reach
 * just the first match.
 */
#include "engine/modules/EventDispatcher.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/CollisionEvent.h"
#include "engine/core/CollisionStartedEvent.h"
#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "tests/support/CapturedOutput.h"

using VantorEngine::Entity;
using VantorEngine::Event;
using VantorEngine::EventListener;
using VantorEngine::Modules::EventDispatcher;

namespace
{
// A subscriber that writes "<name>:<event>" into a shared record when called
// and, like every subscriber, tells the dispatcher when it goes away.
class Probe
{
public:
    // Keeps references to the record and the dispatcher, so both must outlive the probe.
    Probe(const std::string& name, std::vector<std::string>& record, EventDispatcher& dispatcher)
        : Name(name)
        , Record(record)
        , Dispatcher(dispatcher)
    {
    }

    ~Probe()
    {
        // The dispatcher knows receivers by address, so this must be the same pointer that
        // Listener binds. Without the call it would keep listeners of a dead object.
        Dispatcher.ReceiverDestroyed(this);
    }

    // Writes the record before running the action, so a call is still visible when the action
    // throws or starts a nested delivery.
    void Handle(const Event* event)
    {
        Record.push_back(Name + ":" + event->EventName);
        // A copy, so the action may replace itself.
        const std::function<void()> action = OnCall;
        if (action)
            action();
    }

    // Builds a new listener on each call with this probe as receiver. Attaching two of them
    // subscribes the probe twice.
    EventListener Listener(Entity* parent = nullptr)
    {
        return EventListener::Bind(this, &Probe::Handle, parent);
    }

    // Optional action run at the end of Handle, while the dispatcher is still delivering. Tests
    // that deliver again usually clear it first, so that it acts only once.
    std::function<void()> OnCall;

private:
    std::string Name;
    std::vector<std::string>& Record;
    EventDispatcher& Dispatcher;
};

class EventDispatcherTest : public testing::Test
{
protected:
    std::unique_ptr<Probe> MakeProbe(const std::string& name)
    {
        return std::make_unique<Probe>(name, Record, Dispatcher);
    }

    // One probe per name, each subscribed to eventName in that order.
    std::vector<std::unique_ptr<Probe>> Subscribed(
        const std::string& eventName, const std::vector<std::string>& names, Entity* parent = nullptr)
    {
        // Held by pointer because the dispatcher remembers addresses: the probes must stay put
        // when the vector grows or is returned.
        std::vector<std::unique_ptr<Probe>> probes;
        for (const std::string& name : names)
        {
            probes.push_back(MakeProbe(name));
            Dispatcher.Attach(eventName, probes.back()->Listener(parent));
        }
        return probes;
    }

    // Sends with a null sender. The event lives on the stack, which is enough because the
    // listeners run before Dispatch returns.
    void Broadcast(const std::string& name)
    {
        const Event event(name);
        Dispatcher.Dispatch(&event, nullptr);
    }

    // The probes are locals of the test bodies and are destroyed before the fixture's members, so
    // their destructors still find this dispatcher alive.
    EventDispatcher Dispatcher;
    std::vector<std::string> Record;
};

using Calls = std::vector<std::string>;
}

// A parent given at subscription makes no difference to a broadcast, and an event name nobody
// subscribed to adds nothing to the record.
TEST_F(EventDispatcherTest, BroadcastCallsListenersInSubscriptionOrder)
{
    Entity owner("Owner", false);
    auto withParent = Subscribed("KeyDown", {"A"}, &owner);
    auto withoutParent = Subscribed("KeyDown", {"B"});
    Broadcast("KeyDown");
    Broadcast("Nobody");
    EXPECT_EQ(Record, (Calls{"A:KeyDown", "B:KeyDown"}));
}

// Senders are only compared by address, so plain ints can stand for them. Sent from &sender, the
// null filter and the equal filter let the event through, and the filter on &other holds it back.
TEST_F(EventDispatcherTest, SenderFilterAcceptsNullOrTheSameSender)
{
    int sender = 0, other = 0;
    auto any = MakeProbe("Any"), same = MakeProbe("Same"), different = MakeProbe("Different");
    const std::pair<Probe*, const void*> subscriptions[] = {
        {any.get(), nullptr}, {same.get(), &sender}, {different.get(), &other}};
    for (const auto& [probe, filter] : subscriptions)
    {
        const EventListener bound = probe->Listener();
        // Borrows the callback of a bound listener to build one with a sender filter of the test's
        // choosing.
        Dispatcher.Attach("KeyUp", EventListener(filter, probe, bound.Callback, nullptr));
    }
    const Event event("KeyUp");
    Dispatcher.Dispatch(&event, &sender);
    EXPECT_EQ(Record, (Calls{"Any:KeyUp", "Same:KeyUp"}));
}

// Detaching takes effect from the next delivery. In the first broadcast A detaches B, yet B is
// still called; the second reaches A alone, which makes three calls. This is harmless because B
// still exists, unlike a destroyed receiver.
TEST_F(EventDispatcherTest, ListenerDetachedDuringDeliveryIsStillCalledThatOnce)
{
    auto probes = Subscribed("KeyDown", {"A", "B"});
    probes[0]->OnCall = [&] { Dispatcher.Detach(probes[1].get(), "KeyDown"); };
    Broadcast("KeyDown");
    Broadcast("KeyDown");
    EXPECT_EQ(Record, (Calls{"A:KeyDown", "B:KeyDown", "A:KeyDown"}));
}

// The listeners of a delivery are settled when it begins. Late is attached during the first
// broadcast and first heard in the second.
TEST_F(EventDispatcherTest, ListenerAttachedDuringDeliveryWaitsForTheNext)
{
    auto probes = Subscribed("KeyDown", {"A"});
    auto late = MakeProbe("Late");
    probes[0]->OnCall = [&] {
        // Cleared first so that the second broadcast does not attach Late again.
        probes[0]->OnCall = nullptr;
        Dispatcher.Attach("KeyDown", late->Listener());
    };
    Broadcast("KeyDown");
    Broadcast("KeyDown");
    EXPECT_EQ(Record, (Calls{"A:KeyDown", "A:KeyDown", "Late:KeyDown"}));
}

// Unlike a detached listener, a destroyed one must be skipped at once, since calling it would use
// a dead object. C is still reached, so the removal must not disturb the rest of the delivery.
TEST_F(EventDispatcherTest, ReceiverDestroyedDuringDeliveryIsNotCalled)
{
    auto probes = Subscribed("FocusLost", {"A", "B", "C"});
    probes[0]->OnCall = [&] { probes[1].reset(); };
    Broadcast("FocusLost");
    EXPECT_EQ(Record, (Calls{"A:FocusLost", "C:FocusLost"}));
}

// Skipping a destroyed receiver must not bar its address for good, as a new object may be built
// there. The outer delivery calls A, whose action broadcasts again; the nested one calls A and
// then Successor. Back in the outer delivery neither the dead B nor the newly attached Successor
// is called, so the record ends at three calls.
TEST_F(EventDispatcherTest, NewListenerOfADestroyedReceiversAddressStillHearsNestedDeliveries)
{
    auto probes = Subscribed("KeyDown", {"A", "B"});
    auto successor = MakeProbe("Successor");
    const void* oldAddress = probes[1].get();
    probes[0]->OnCall = [&] {
        // Must come before the nested broadcast, which calls this probe again and would otherwise
        // recurse without end.
        probes[0]->OnCall = nullptr;
        probes[1].reset();
        // As if a new object had been built where the destroyed one was.
        Dispatcher.Attach("KeyDown", EventListener(nullptr, oldAddress, successor->Listener().Callback, nullptr));
        Broadcast("KeyDown");
    };
    Broadcast("KeyDown");
    EXPECT_EQ(Record, (Calls{"A:KeyDown", "A:KeyDown", "Successor:KeyDown"}));
}

// The exception passes through Dispatch to the caller and B misses that event. The next broadcast
// reaches both, so the dispatcher must be left in a usable state when a callback throws.
TEST_F(EventDispatcherTest, ThrowingCallbackEndsOnlyThatDelivery)
{
    auto probes = Subscribed("KeyDown", {"A", "B"});
    probes[0]->OnCall = [&] {
        probes[0]->OnCall = nullptr;
        throw std::runtime_error("handler failed");
    };
    EXPECT_THROW(Broadcast("KeyDown"), std::runtime_error);
    Broadcast("KeyDown");
    EXPECT_EQ(Record, (Calls{"A:KeyDown", "A:KeyDown", "B:KeyDown"}));
}

// A is subscribed twice and detached once, so one call remains. Detaching from a name without
// listeners does nothing.
TEST_F(EventDispatcherTest, DetachRemovesOnlyTheFirstListenerOfTheReceiver)
{
    auto probes = Subscribed("KeyDown", {"A"});
    Dispatcher.Attach("KeyDown", probes[0]->Listener());
    Dispatcher.Detach(probes[0].get(), "KeyDown");
    Dispatcher.Detach(probes[0].get(), "NeverAttached");
    Broadcast("KeyDown");
    EXPECT_EQ(Record, (Calls{"A:KeyDown"}));
}

// Listeners with no parent or another parent are passed over although they were attached earlier,
// and of the two on the player only First is called. The empty output shows that this kind of
// event is not announced.
TEST_F(EventDispatcherTest, DispatchToParentReachesOnlyTheEntitysFirstListener)
{
    Entity player("Player", false), enemy("Enemy", false);
    auto broadcastOnly = Subscribed("CollisionStarted", {"BroadcastOnly"});
    auto onEnemy = Subscribed("CollisionStarted", {"OnEnemy"}, &enemy);
    auto onPlayer = Subscribed("CollisionStarted", {"First", "Second"}, &player);
    Testing::CapturedOutput output;
    const VantorEngine::CollisionStartedEvent event(&enemy, 0);
    Dispatcher.DispatchToParent(&event, &player);
    EXPECT_EQ(Record, (Calls{"First:CollisionStarted"}));
    EXPECT_EQ(output.Text(), "");
}

// The announcement is printed even when nobody listens. The action counts the lines printed so
// far: one from the first dispatch and one from the second, so "2 lines" proves that the text came
// before the call.
TEST_F(EventDispatcherTest, CollisionToParentIsAnnouncedBeforeAnyListenerRuns)
{
    Entity player("Player", false);
    Testing::CapturedOutput output;
    const VantorEngine::CollisionEvent event(nullptr, 4);
    Dispatcher.DispatchToParent(&event, &player);
    EXPECT_EQ(output.Lines(), (Calls{"Sending Collision to parent Player"}));

    auto probes = Subscribed("Collision", {"Probe"}, &player);
    probes[0]->OnCall = [&] { Record.push_back(std::to_string(output.Lines().size()) + " lines"); };
    Dispatcher.DispatchToParent(&event, &player);
    EXPECT_EQ(Record, (Calls{"Probe:Collision", "2 lines"}));
}

// B is subscribed twice but called once, and A, though first in the list, is passed over because
// it is not the receiver asked for.
TEST_F(EventDispatcherTest, DispatchToReachesTheReceiversFirstListener)
{
    auto probes = Subscribed("ObjectSeen", {"A", "B"});
    Dispatcher.Attach("ObjectSeen", probes[1]->Listener());
    const Event event("ObjectSeen");
    Dispatcher.DispatchTo(&event, probes[1].get());
    EXPECT_EQ(Record, (Calls{"B:ObjectSeen"}));
}

// A receiver that goes, in whatever order, takes all its listeners of every
// name with it, and no other's; one detached before it went had one less.
TEST_F(EventDispatcherTest, ADestroyedReceiverTakesAllItsListenersAndNoOther)
{
    struct Case
    {
        const char* Name;
        // Indices of the probes to destroy, in that order.
        std::vector<std::size_t> Going;
        Calls Left;
    };
    const Case cases[] = {
        {"first", {0}, {"C:KeyDown", "B:KeyDown", "B:KeyUp", "C:KeyUp"}},
        {"middle", {1}, {"A:KeyDown", "C:KeyDown", "A:KeyUp", "C:KeyUp", "A:KeyUp"}},
        {"last, then first", {2, 0}, {"B:KeyDown", "B:KeyUp"}},
        {"all", {1, 2, 0}, {}},
    };
    // Before any probe goes, KeyDown holds A, C, B, because the detach removed B's first listener
    // and left its later one, and KeyUp holds A, B, C, A. Destroying A therefore leaves C, B and
    // then B, C. Probes still alive at the end of an iteration unsubscribe themselves, so the next
    // case starts with an empty dispatcher.
    for (const Case& c : cases)
    {
        auto probes = Subscribed("KeyDown", {"A", "B", "C"});
        for (const auto& probe : probes)
            Dispatcher.Attach("KeyUp", probe->Listener());
        Dispatcher.Attach("KeyUp", probes[0]->Listener());
        Dispatcher.Attach("KeyDown", probes[1]->Listener());
        Dispatcher.Detach(probes[1].get(), "KeyDown");
        for (const std::size_t going : c.Going)
            probes[going].reset();
        // The record belongs to the fixture and still holds the calls of the previous case.
        Record.clear();
        Broadcast("KeyDown");
        Broadcast("KeyUp");
        EXPECT_EQ(Record, c.Left) << c.Name;
    }
}
