/*
 * Checks how a Juggler runs and drops the work it is given. Calls wait in seconds or in frames,
 * and both kinds move only when advanceTime() is called, so each test plays out its own frames.
 * Ownership is the other thread: a call, tween or timeline is tied to an object and must go when
 * that object is freed or removed. The juggler's size shows that finished or orphaned work has
 * really left it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AnimatedObject.h"
#include "engine/animation/Juggler.h"

namespace engine {
namespace {

TEST(DelayedCallTest, RunsOnceWhenItsSecondsHavePassed) {
    Juggler juggler;
    int calls = 0;
    // The empty first argument ties the call to no owner.
    juggler.delayedCall({}, 0.5, [&] { ++calls; });
    juggler.advanceTime(0.3);
    EXPECT_EQ(calls, 0);
    // Brings the total to exactly 0.5: the call is due when its time is reached, not only once it
    // is passed.
    juggler.advanceTime(0.2);
    EXPECT_EQ(calls, 1);
    juggler.advanceTime(5.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(juggler.size(), 0u);
}

TEST(DelayedCallTest, NoDelayStillWaitsForTheNextFrame) {
    Juggler juggler;
    int calls = 0;
    juggler.delayedCall({}, 0.0, [&] { ++calls; });
    juggler.delayedCall({}, Frames{0}, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    // An advance of no length still counts as a frame, which is enough for both calls.
    juggler.advanceTime(0.0);
    EXPECT_EQ(calls, 2);
}

TEST(DelayedCallTest, FramesCountAdvancesWhateverTheirLength) {
    Juggler juggler;
    int calls = 0;
    juggler.delayedCall({}, Frames{15}, [&] { ++calls; });
    // Fourteen advances, seven of 10 s and seven of none: 70 s pass, yet a call fifteen frames
    // away stays put.
    for (int frame = 1; frame < 15; ++frame) {
        juggler.advanceTime(frame % 2 == 0 ? 10.0 : 0.0);
    }
    EXPECT_EQ(calls, 0);
    juggler.pause();
    juggler.advanceTime(1.0 / 60.0);  // a paused juggler counts no frame
    juggler.resume();
    EXPECT_EQ(calls, 0);
    juggler.advanceTime(1.0 / 60.0);
    EXPECT_EQ(calls, 1);
}

TEST(DelayedCallTest, RepeatsACountForeverOrUntilCancelled) {
    Juggler juggler;
    int counted = 0, endless = 0, framed = 0;
    juggler.repeatingCall(
        {}, 0.25, [&] { ++counted; }, 3);
    const auto handle = juggler.repeatingCall({}, 0.25, [&] { ++endless; });
    juggler.repeatingCall(
        {}, Frames{2}, [&] { ++framed; }, 2);

    juggler.advanceTime(0.25);
    juggler.advanceTime(0.25);
    EXPECT_EQ(counted, 2);
    EXPECT_EQ(framed, 1);
    // A long frame catches up on each interval it spans.
    juggler.advanceTime(1.0);
    // The second of 1.0 spans four intervals: the endless call goes from 2 to 6, while the counted
    // one stops at its limit of 3.
    EXPECT_EQ(counted, 3);
    EXPECT_EQ(endless, 6);
    juggler.advanceTime(0.25);
    // Two frames per run: the fourth advance brings the second and last one, however long the
    // third was.
    EXPECT_EQ(framed, 2);

    handle->cancel();
    juggler.advanceTime(1.0);
    EXPECT_EQ(endless, 7);
    EXPECT_EQ(juggler.size(), 0u);
}

TEST(DelayedCallTest, CallMayCancelItselfOrScheduleTheNext) {
    Juggler juggler;
    std::shared_ptr<DelayedCall> self;
    int runs = 0;
    // `self` is captured by reference because it is assigned only after repeatingCall() returns; a
    // copy would hold null.
    self = juggler.repeatingCall({}, 0.1, [&] {
        if (++runs == 2) {
            self->cancel();
            juggler.delayedCall({}, 0.1, [&] { runs += 10; });
        }
    });
    juggler.advanceTime(1.0);  // the cancel stops the catch-up within this very frame
    // Ten intervals fit into that second, but the count stops at 2. The call added midway does not
    // run in the same frame, or the total would already be 12.
    EXPECT_EQ(runs, 2);
    juggler.advanceTime(0.1);
    EXPECT_EQ(runs, 12);
}

TEST(DelayedCallTest, CallOfAGoneOwnerNeverRuns) {
    Juggler juggler;
    auto owner = std::make_shared<std::vector<int>>();
    // The callback would write into the owner: it must not run once the owner is freed.
    juggler.delayedCall(owner, 0.5, [raw = owner.get()] { raw->push_back(1); });
    juggler.delayedCall(owner, Frames{1}, [raw = owner.get()] { raw->push_back(2); });
    owner.reset();
    juggler.advanceTime(1.0);
    // Both calls were due in that advance; they are dropped, not kept waiting.
    EXPECT_EQ(juggler.size(), 0u);
}

TEST(DelayedCallTest, OwnerDestroyedByAnEarlierCallOfTheSameFrame) {
    Juggler juggler;
    auto owner = std::make_shared<int>(0);
    int later = 0;
    juggler.delayedCall({}, 0.1, [&] { owner.reset(); });
    // Both calls fall due in one advance and the first frees the int, so this raw pointer would
    // dangle if the second still ran.
    juggler.delayedCall(owner, 0.1, [&later, raw = owner.get()] { later = *raw; });
    juggler.advanceTime(0.1);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(owner, nullptr);
}

TEST(JugglerKillTest, RemovesTweensCallsAndTimelinesOfOneObject) {
    Juggler juggler;
    auto dialog = std::make_shared<AnimatedObject>();
    auto coin = std::make_shared<AnimatedObject>();
    auto other = std::make_shared<AnimatedObject>();
    int calls = 0;
    juggler.tween(dialog, 1.0).xTo(10.0f);
    // Moves the coin but reports to the dialog, so it belongs to both objects when one of them is
    // removed.
    juggler.tween(coin, 1.0).xTo(10.0f).onComplete(dialog, [&] { ++calls; });
    juggler.tween(other, 1.0).xTo(10.0f);
    juggler.delayedCall(dialog, 0.5, [&] { ++calls; });
    juggler.delayedCall(other, 0.5, [&] { ++calls; });
    juggler.timeline(dialog)->call(0.5, [&] { ++calls; });

    juggler.removeTweens(other);
    EXPECT_FALSE(juggler.hasTweens(other));
    EXPECT_TRUE(juggler.hasTweens(dialog));
    juggler.removeDelayedCalls(other);
    // Six items went in and two of `other` are out, leaving the dialog's tween, call and timeline
    // and the coin's tween.
    EXPECT_EQ(juggler.size(), 4u);

    juggler.removeAllOf(dialog);
    EXPECT_FALSE(juggler.hasTweens(dialog));
    EXPECT_FALSE(juggler.hasTweens(coin));  // it would call back into the dialog
    EXPECT_EQ(juggler.size(), 0u);
    juggler.advanceTime(2.0);
    // Advancing past every due time shows that nothing removed still runs or moves its object.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(dialog->x(), 0.0f);
    EXPECT_EQ(other->x(), 0.0f);
}

// Stands in for a movie clip: a display object that animates itself and is owned by its parent.
class FrameCounter : public Animatable {
public:
    void advanceTime(double) override { ++frames; }
    int frames = 0;
};

TEST(JugglerKillTest, WeaklyAddedAnimatableLeavesWithItsOwner) {
    Juggler juggler;
    auto clip = std::make_shared<FrameCounter>();
    auto kept = std::make_shared<FrameCounter>();
    // The juggler holds no share in `clip`, so the reset below frees it; `kept` stays in after the
    // same advance.
    juggler.addWeak(clip);
    juggler.add(kept);
    juggler.advanceTime(0.1);
    EXPECT_EQ(clip->frames, 1);
    clip.reset();
    juggler.advanceTime(0.1);
    EXPECT_EQ(juggler.size(), 1u);

    juggler.remove(*kept);
    juggler.advanceTime(0.1);
    // Two advances came before the removal, and the third no longer reaches it.
    EXPECT_EQ(kept->frames, 2);
    EXPECT_FALSE(juggler.contains(*kept));
}

}  // namespace
}  // namespace engine
