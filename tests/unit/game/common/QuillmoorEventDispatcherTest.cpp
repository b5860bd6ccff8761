/*
 * Checks the delivery rules of the event bus: order, selection by type, listeners removed or added
 * while a dispatch runs, nesting, and how long a subscription lasts. The tests register lambdas
 * that note their calls in local variables, dispatch, and compare the notes. The bus is shared by
 * the whole process, so each handle has to end with its test; a listener left behind would be
 * called later with references to dead locals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/QuillmoorEventDispatcher.h"
#include "common/SingletonAccess.h"

namespace {

constexpr std::string_view kType = "MODEL_TEST_EVENT";
constexpr std::string_view kOtherType = "MODEL_TEST_OTHER_EVENT";

QuillmoorEventDispatcher& bus() {
    return QuillmoorEventDispatcher::getInstance();
}

TEST(QuillmoorEventDispatcherTest, DeliversInSubscriptionOrderWithPayloadAndOnlyToItsType) {
    std::vector<std::string> heard;
    // The handle has to be kept in a variable, because the subscription ends when its handle is
    // destroyed.
    auto first = bus().addEventListener(kType, [&](const QuillmoorEvent& e) {
        // value() falls back to 0 when the key is missing, so "first:2" proves that the payload
        // arrived.
        heard.push_back("first:" + std::to_string(e.data().value("starNumber", 0)));
        EXPECT_TRUE(e.bubbles());
        EXPECT_EQ(e.type(), kType);
    });
    auto second = bus().addEventListener(kType, [&](const QuillmoorEvent&) { heard.push_back("second"); });
    auto other = bus().addEventListener(kOtherType, [&](const QuillmoorEvent&) { heard.push_back("other"); });

    QuillmoorEventDispatcher::dispatchQuillmoorEvent(kType, {{"starNumber", 2}});
    EXPECT_EQ(heard, (std::vector<std::string>{"first:2", "second"}));

    heard.clear();
    QuillmoorEventDispatcher::dispatchQuillmoorEvent("NOBODY_HEARS_THIS");
    EXPECT_TRUE(heard.empty());
}

TEST(QuillmoorEventDispatcherTest, ListenerRemovedDuringDispatchIsNotCalledAfterwards) {
    std::vector<std::string> heard;
    // Both handles are declared ahead of the lambda that captures them by reference, since it
    // cancels a subscription that is assigned only later.
    EventSubscription self;
    EventSubscription victim;
    self = bus().addEventListener(kType, [&](const QuillmoorEvent&) {
        heard.push_back("self");
        self.cancel();    // removes itself, as the tower does after the last picture
        victim.cancel();  // and a listener that would come later in this dispatch
    });
    victim = bus().addEventListener(kType, [&](const QuillmoorEvent&) { heard.push_back("victim"); });
    auto survivor =
        bus().addEventListener(kType, [&](const QuillmoorEvent&) { heard.push_back("survivor"); });

    QuillmoorEventDispatcher::dispatchQuillmoorEvent(kType);
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(kType);
    // The first dispatch gives self and survivor, the second survivor alone. Removing two
    // listeners in the middle of a dispatch must not make it skip the third.
    EXPECT_EQ(heard, (std::vector<std::string>{"self", "survivor", "survivor"}));
}

TEST(QuillmoorEventDispatcherTest, NestedDispatchIsDeliveredAtOnceAndNewListenersWaitForTheNextDispatch) {
    std::vector<std::string> heard;
    EventSubscription late;
    auto outer = bus().addEventListener(kType, [&](const QuillmoorEvent&) {
        heard.push_back("outer-begin");
        QuillmoorEventDispatcher::dispatchQuillmoorEvent(kOtherType);
        // Subscribes on the first run only; without the check the second dispatch would replace
        // the handle with a new subscription.
        if (!late.active()) {
            late = bus().addEventListener(kType, [&](const QuillmoorEvent&) { heard.push_back("late"); });
        }
        heard.push_back("outer-end");
    });
    auto inner = bus().addEventListener(kOtherType, [&](const QuillmoorEvent&) { heard.push_back("inner"); });

    QuillmoorEventDispatcher::dispatchQuillmoorEvent(kType);
    // "inner" stands between the outer marks because the nested dispatch finishes before the outer
    // listener goes on.
    EXPECT_EQ(heard, (std::vector<std::string>{"outer-begin", "inner", "outer-end"}));
    heard.clear();
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(kType);
    EXPECT_EQ(heard, (std::vector<std::string>{"outer-begin", "inner", "outer-end", "late"}));
}

TEST(QuillmoorEventDispatcherTest, SubscriptionEndsWithItsHandle) {
    int calls = 0;
    {
        auto subscription = bus().addEventListener(kType, [&](const QuillmoorEvent&) { ++calls; });
        EXPECT_TRUE(bus().hasEventListener(kType));
        // The subscription passes to moved, which ends it at the closing brace, so the dispatch
        // inside the block is heard and the one after it is not.
        auto moved = std::move(subscription);
        QuillmoorEventDispatcher::dispatchQuillmoorEvent(kType);
    }
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(kType);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(bus().hasEventListener(kType));
}

TEST(QuillmoorEventDispatcherTest, ASecondDispatcherIsRefused) {
    try {
        QuillmoorEventDispatcher second(nullptr);
        // FAIL returns from the test, so a constructor that does not throw cannot pass unnoticed.
        FAIL() << "a second dispatcher was built";
    } catch (const InvalidSingletonAccess& error) {
        EXPECT_STREQ(error.what(), "Invalid Singleton access.  Use Model.instance.");
    }
}

}  // namespace
