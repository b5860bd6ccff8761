/*
 * Exercises EventDispatcher and the Subscription handles returned by addEventListener. Most tests
 * log calls from small lambdas and compare the log after dispatching. The harder ones change the
 * listener list from inside a running listener, by dropping, adding or clearing listeners or by
 * destroying the dispatcher itself. Where listeners capture locals by reference, those locals are
 * declared before the handles, so the handles go first at the end of the scope.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"

namespace engine {
namespace {

// Shares its type string with plain events dispatched as "number", so a listener for this class
// has to be chosen by class as well as by name.
class NumberEvent : public Event {
public:
    explicit NumberEvent(int number) : Event("number"), number(number) {}
    int number;
};

TEST(EventDispatcherTest, CallsListenersOfTheTypeInSubscriptionOrderWithTargetAndPayload) {
    EventDispatcher dispatcher;
    std::vector<std::string> heard;
    auto first = dispatcher.addEventListener("ping", [&](Event& e) {
        EXPECT_EQ(e.target(), &dispatcher);
        EXPECT_EQ(e.currentTarget(), &dispatcher);
        heard.push_back("first " + *e.dataAs<std::string>());
    });
    auto second = dispatcher.addEventListener("ping", [&](Event& e) {
        // Asking for a type other than the stored one yields null, not a conversion.
        EXPECT_EQ(e.dataAs<int>(), nullptr);
        heard.push_back("second");
    });
    auto other = dispatcher.addEventListener("pong", [&](Event&) { heard.push_back("pong"); });

    // The explicit std::string matters: a bare literal would be another type, and the first
    // listener dereferences its result without a check.
    dispatcher.dispatchEventWith("ping", false, std::string("hello"));
    EXPECT_EQ(heard, (std::vector<std::string>{"first hello", "second"}));
}

TEST(EventDispatcherTest, SubscriptionUnsubscribesWhenDestroyedOrReplacedAndMovesOwnership) {
    EventDispatcher dispatcher;
    int calls = 0;
    {
        auto subscription = dispatcher.addEventListener("ping", [&](Event&) { ++calls; });
        // Moving hands over the registration, so the emptied handle must not unsubscribe when it
        // is destroyed. The listener runs once inside the block and is gone after it.
        Subscription moved = std::move(subscription);
        EXPECT_FALSE(subscription.active());
        EXPECT_TRUE(moved.active());
        dispatcher.dispatchEventWith("ping");
    }
    dispatcher.dispatchEventWith("ping");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(dispatcher.hasEventListener("ping"));

    Subscription slot = dispatcher.addEventListener("ping", [&](Event&) { calls += 10; });
    // The new listener is registered before the assignment drops the old one. The total is 1 + 100
    // = 101; had the first one survived, it would be 111.
    slot = dispatcher.addEventListener("ping", [&](Event&) { calls += 100; });
    dispatcher.dispatchEventWith("ping");
    EXPECT_EQ(calls, 101);
}

TEST(EventDispatcherTest, SubscriptionOutlivingItsDispatcherIsHarmless) {
    Subscription subscription;
    {
        EventDispatcher dispatcher;
        subscription = dispatcher.addEventListener("ping", [](Event&) {});
    }
    // The dispatcher ended with the block above, so cancelling must do nothing but clear the
    // handle.
    subscription.cancel();
    EXPECT_FALSE(subscription.active());
}

TEST(EventDispatcherTest, ListenersRemovedDuringADispatchAreNotCalledAfterwards) {
    EventDispatcher dispatcher;
    std::vector<std::string> heard;
    // An optional lets a listener end the subscription at a chosen moment. It is declared before
    // the first listener so that the lambda can refer to it.
    std::optional<Subscription> second;
    auto first = dispatcher.addEventListener("ping", [&](Event&) {
        heard.push_back("first");
        second.reset();  // drops the next listener of the same event
    });
    second = dispatcher.addEventListener("ping", [&](Event&) { heard.push_back("second"); });
    auto third = dispatcher.addEventListener("ping", [&](Event&) { heard.push_back("third"); });

    dispatcher.dispatchEventWith("ping");
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "third"}));
}

TEST(EventDispatcherTest, ListenerMayDropItselfAndListenersAddedDuringADispatchWaitForTheNext) {
    EventDispatcher dispatcher;
    int selfCalls = 0;
    int lateCalls = 0;
    std::optional<Subscription> self;
    // Keeps the added subscriptions alive; a discarded handle would unsubscribe at once.
    std::vector<Subscription> late;
    self = dispatcher.addEventListener("ping", [&](Event&) {
        ++selfCalls;
        late.push_back(dispatcher.addEventListener("ping", [&](Event&) { ++lateCalls; }));
        // This is the last statement, so the lambda uses none of its captures after giving up its
        // own registration.
        self.reset();  // destroys the running listener's own handle
    });
    dispatcher.dispatchEventWith("ping");
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(lateCalls, 0);
    dispatcher.dispatchEventWith("ping");
    // The first round ran self alone and added one late listener; the second runs that one alone.
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(lateCalls, 1);
}

TEST(EventDispatcherTest, RemoveEventListenersByTypeOrAllDuringADispatch) {
    EventDispatcher dispatcher;
    std::vector<std::string> heard;
    auto a = dispatcher.addEventListener("ping", [&](Event&) {
        heard.push_back("a");
        // This removes the running listener and also b, which has not had its turn in this round.
        // The handles a and b are still held, so their later destruction has to cope with
        // listeners that are already gone.
        dispatcher.removeEventListeners("ping");
    });
    auto b = dispatcher.addEventListener("ping", [&](Event&) { heard.push_back("b"); });
    auto c = dispatcher.addEventListener("pong", [&](Event&) { heard.push_back("c"); });
    dispatcher.dispatchEventWith("ping");
    dispatcher.dispatchEventWith("ping");
    dispatcher.dispatchEventWith("pong");
    // The first ping adds "a", the second finds no listener, and pong still reaches c.
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"}));
    EXPECT_FALSE(dispatcher.hasEventListener("ping"));

    dispatcher.removeEventListeners();
    dispatcher.dispatchEventWith("pong");
    EXPECT_EQ(heard.size(), 2u);
}

TEST(EventDispatcherTest, DispatcherDestroyedByItsOwnListenerStopsTheDispatchSafely) {
    auto dispatcher = std::make_unique<EventDispatcher>();
    int laterCalls = 0;
    // Captures the unique_ptr by reference, so the reset destroys the object whose dispatch is
    // still on the call stack. That dispatch must then return without calling the second listener
    // or reading its own members. Both handles outlive the dispatcher.
    auto first = dispatcher->addEventListener("ping", [&](Event&) { dispatcher.reset(); });
    auto second = dispatcher->addEventListener("ping", [&](Event&) { ++laterCalls; });
    dispatcher->dispatchEventWith("ping");
    EXPECT_EQ(dispatcher, nullptr);
    EXPECT_EQ(laterCalls, 0);
}

TEST(EventDispatcherTest, TypedListenersSeeOnlyEventsOfTheirClassAndImmediateStopEndsTheRound) {
    EventDispatcher dispatcher;
    std::vector<int> numbers;
    auto typed = dispatcher.addEventListener<NumberEvent>("number", [&](NumberEvent& e) {
        numbers.push_back(e.number);
        if (e.number == 2) {
            e.stopImmediatePropagation();
        }
    });
    auto after = dispatcher.addEventListener("number", [&](Event&) { numbers.push_back(-1); });

    NumberEvent one(1);
    dispatcher.dispatchEvent(one);
    dispatcher.dispatchEventWith("number");  // a plain Event of the same type
    NumberEvent two(2);
    dispatcher.dispatchEvent(two);
    // Event one adds 1 and -1. The plain event skips the typed listener and adds -1. Event two
    // adds 2 and stops there, so the untyped listener is not reached.
    EXPECT_EQ(numbers, (std::vector<int>{1, -1, -1, 2}));
}

}  // namespace
}  // namespace engine
