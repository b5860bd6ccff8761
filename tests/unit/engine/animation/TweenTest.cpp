/*
 * Exercises single tweens from creation to removal by stepping a juggler and reading the target's
 * properties. A tween is built by chained calls, takes its start values when it begins rather than
 * when it is built, writes on each step and leaves the juggler once done. Many tests turn on who
 * may write a property: a newer tween takes it from an older one, and a vanished target or owner
 * silences tweens or callbacks. Most use linear easing, so expected values follow from elapsed
 * time divided by duration.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "AnimatedObject.h"
#include "engine/animation/Juggler.h"

namespace engine {
namespace {

class TweenTest : public ::testing::Test {
protected:
    // Advances in 60 Hz frames, as the frame loop does.
    void runFor(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame, so a product that lands just
        // below a whole number does not lose a frame. 0.25 s gives 15 frames.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            juggler.advanceTime(1.0 / 60.0);
        }
    }

    Juggler juggler;
    std::shared_ptr<AnimatedObject> object = std::make_shared<AnimatedObject>();
};

TEST_F(TweenTest, MovesFromStartToExactEndAndReportsEachStage) {
    object->setX(10.0f);
    int starts = 0, updates = 0, completes = 0;
    juggler.tween(object, 1.0, Ease::linear)
        .moveTo(110.0f, -50.0f)
        .onStart([&] { ++starts; })
        .onUpdate([&] { ++updates; })
        .onComplete([&] {
            ++completes;
            // The step that finishes the tween still reports an update, and does so before
            // completion: three steps on the way plus the last make 4.
            EXPECT_EQ(updates, 4);
        });

    juggler.advanceTime(0.25);
    EXPECT_EQ(starts, 1);
    // A quarter of the way from 10 to 110 is 10 + 25 = 35; y covers a quarter of 0 to -50.
    EXPECT_FLOAT_EQ(object->x(), 35.0f);
    EXPECT_FLOAT_EQ(object->y(), -12.5f);
    juggler.advanceTime(0.25);
    juggler.advanceTime(0.25);
    EXPECT_EQ(completes, 0);
    // Overshoots the end by 0.05 s. The values must stop at the target, not run on to x = 115.
    juggler.advanceTime(0.3);
    EXPECT_EQ(object->x(), 110.0f);
    EXPECT_EQ(object->y(), -50.0f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(juggler.size(), 0u);

    juggler.advanceTime(1.0);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, UsesQuadraticEaseOutWhenNoEasingIsNamed) {
    juggler.tween(object, 1.0).xTo(100.0f);
    juggler.advanceTime(0.5);
    // Quadratic ease-out at half time is 1 - 0.5 * 0.5 = 0.75, whereas linear would give 50.
    EXPECT_FLOAT_EQ(object->x(), 75.0f);
}

TEST_F(TweenTest, TypedStepsDriveEveryDisplayProperty) {
    object->setX(1.0f);
    object->setRotation(30.0f);
    juggler.tween(object, 0.5, Ease::linear)
        .moveBy(10.0f, -10.0f)
        .scaleTo(2.0f, 3.0f)
        .rotateBy(-90.0f)
        .fadeTo(0.0f)
        .pivotTo(4.0f, 5.0f);
    object->setX(2.0f);  // a relative move counts from the value found when the tween starts
    runFor(0.5);
    EXPECT_FLOAT_EQ(object->x(), 12.0f);
    EXPECT_FLOAT_EQ(object->y(), -10.0f);
    EXPECT_FLOAT_EQ(object->scaleX(), 2.0f);
    EXPECT_FLOAT_EQ(object->scaleY(), 3.0f);
    EXPECT_FLOAT_EQ(object->rotation(), -60.0f);
    EXPECT_FLOAT_EQ(object->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(object->pivotX(), 4.0f);
    EXPECT_FLOAT_EQ(object->pivotY(), 5.0f);
}

TEST_F(TweenTest, DelayWaitsAndReadsStartValuesWhenItEnds) {
    bool started = false;
    juggler.tween(object, 1.0, Ease::linear).delay(0.5).xTo(100.0f).onStart([&] { started = true; });
    juggler.advanceTime(0.4);
    EXPECT_FALSE(started);
    object->setX(50.0f);
    // This step spans the end of the delay: the remaining 0.2 s already count.
    juggler.advanceTime(0.3);
    EXPECT_TRUE(started);
    // From the 50 set during the delay to 100, with 0.2 of 1 s played: 50 + 0.2 * 50 = 60.
    // Starting from the 0 present at creation would give 20.
    EXPECT_FLOAT_EQ(object->x(), 60.0f);
}

TEST_F(TweenTest, ZeroDurationAppliesAtOnceAndCallsBackInTheNextFrame) {
    juggler.tween(object, 2.0, Ease::linear).xTo(100.0f);
    juggler.advanceTime(1.0);
    int completes = 0;
    juggler.tween(object, 0.0).xTo(-5.0f).fadeTo(0.5f).onComplete([&] { ++completes; });
    // The value is there before any further advanceTime, while the callback is held back until the
    // juggler next runs. Code that builds an instant tween can thus finish its own work before the
    // callback arrives.
    EXPECT_EQ(object->x(), -5.0f);
    EXPECT_EQ(object->alpha(), 0.5f);
    EXPECT_EQ(completes, 0);

    juggler.advanceTime(0.5);
    EXPECT_EQ(completes, 1);
    // The older tween of x has lost the property to the instant one.
    EXPECT_EQ(object->x(), -5.0f);
}

TEST_F(TweenTest, ZeroDurationWithDelayAppliesWhenTheDelayEnds) {
    juggler.tween(object, 0.0).delay(0.5).xTo(7.0f);
    juggler.advanceTime(0.4);
    EXPECT_EQ(object->x(), 0.0f);
    // The clock passes 0.5 within this step, and with no duration to play the end value is written
    // in the same step.
    juggler.advanceTime(0.2);
    EXPECT_EQ(object->x(), 7.0f);
}

TEST_F(TweenTest, NewTweenTakesThePropertyOverWhenItStarts) {
    int firstCompletes = 0;
    std::shared_ptr<Tween> first =
        juggler.tween(object, 1.0, Ease::linear).moveTo(100.0f, 100.0f).onComplete([&] { ++firstCompletes; });
    juggler.advanceTime(0.5);
    std::shared_ptr<Tween> second = juggler.tween(object, 1.0, Ease::linear).delay(0.1).yTo(0.0f);

    juggler.advanceTime(0.05);  // still in the newcomer's delay: the first tween writes y
    EXPECT_FLOAT_EQ(object->y(), 55.0f);
    EXPECT_TRUE(first->animates(Property::y));

    // The first still writes y = 70 in this frame; the newcomer then starts from there and has
    // run for 0.1 s.
    juggler.advanceTime(0.15);
    EXPECT_FALSE(first->animates(Property::y));
    EXPECT_TRUE(first->animates(Property::x));
    EXPECT_FLOAT_EQ(object->x(), 70.0f);
    EXPECT_FLOAT_EQ(object->y(), 63.0f);

    // The second tween has now run 0.4 s from its start value of 70 towards 0: 70 * 0.6 = 42.
    juggler.advanceTime(0.3);  // the first ends on x only, with its callback
    EXPECT_EQ(object->x(), 100.0f);
    EXPECT_FLOAT_EQ(object->y(), 42.0f);
    EXPECT_EQ(firstCompletes, 1);
}

TEST_F(TweenTest, TakeoverHoldsAcrossJugglersAndOnlyForTheSameObject) {
    Juggler other;
    auto neighbour = std::make_shared<AnimatedObject>();
    juggler.tween(object, 1.0, Ease::linear).xTo(100.0f);
    juggler.tween(neighbour, 1.0, Ease::linear).xTo(100.0f);
    // Both tweens last 1 s but live in separate jugglers, so this one only starts when other is
    // advanced. It then finds x = 50 and goes halfway to -100, which is -25. The later step of the
    // first juggler must not write x again, though it still carries the neighbour to 100.
    other.tween(object, 1.0, Ease::linear).xTo(-100.0f);
    juggler.advanceTime(0.5);
    other.advanceTime(0.5);
    juggler.advanceTime(0.5);
    EXPECT_FLOAT_EQ(object->x(), -25.0f);
    EXPECT_EQ(neighbour->x(), 100.0f);
}

// One setup for the repeat test: how many passes to play, whether odd-numbered repeats run
// backwards, the length of the single step taken, and the x and completion state expected after
// it.
struct RepeatCase {
    int count;
    bool reverse;
    double after;
    float expectedX;
    bool complete;
};

TEST_F(TweenTest, RepeatsAndReverses) {
    const RepeatCase cases[] = {
        {2, false, 1.5, 50.0f, false},                // second pass, forwards again
        {2, false, 2.5, 100.0f, true},                //
        {2, true, 1.25, 75.0f, false},                // second pass runs back
        {2, true, 2.5, 0.0f, true},                   // an even count of yoyo passes ends where it began
        {3, true, 3.0, 100.0f, true},                 //
        {Tween::forever, true, 10.25, 25.0f, false},  // many passes in one long frame
        {Tween::forever, false, 7.5, 50.0f, false},
    };
    for (const RepeatCase& c : cases) {
        // A new object for each case starts at x = 0, and no tween left from an earlier case
        // competes for its property.
        auto target = std::make_shared<AnimatedObject>();
        int completes = 0;
        std::shared_ptr<Tween> tween = juggler.tween(target, 1.0, Ease::linear)
                                           .xTo(100.0f)
                                           .repeat(c.count)
                                           .reverse(c.reverse)
                                           .onComplete([&] { ++completes; });
        // One step covers the whole time, so passes are worked out inside it. For 10.25 with
        // reverse, ten passes are complete and the eleventh runs forwards, which gives 25; at 1.25
        // the second pass is running back and gives 75.
        juggler.advanceTime(c.after);
        EXPECT_FLOAT_EQ(target->x(), c.expectedX)
            << c.count << (c.reverse ? " yoyo" : "") << " at " << c.after;
        EXPECT_EQ(tween->isComplete(), c.complete) << c.count << " at " << c.after;
        // Completion is reported once for the whole run, not once per pass, and endless tweens
        // don't report it.
        EXPECT_EQ(completes, c.complete ? 1 : 0);
        juggler.purge();
    }
}

TEST_F(TweenTest, CreatedPausedWaitsForStart) {
    std::shared_ptr<Tween> tween = juggler.tween(object, 1.0, Ease::linear).delay(0.5).xTo(100.0f).paused();
    runFor(2.0);
    EXPECT_EQ(object->x(), 0.0f);
    tween->start();
    // The 2 s spent paused did not use up the delay: 0.5 s of this step go to it and 0.25 s move x
    // to 25.
    juggler.advanceTime(0.75);
    EXPECT_FLOAT_EQ(object->x(), 25.0f);

    tween->pause();
    juggler.advanceTime(5.0);
    // Carries on from 0.25 s played, without a second delay and without counting the 5 s pause, so
    // the next quarter second ends at 50.
    tween->start();
    juggler.advanceTime(0.25);
    EXPECT_FLOAT_EQ(object->x(), 50.0f);
}

TEST_F(TweenTest, PausedJugglerKeepsEveryPositionAndResumesFromIt) {
    auto other = std::make_shared<AnimatedObject>();
    int calls = 0;
    juggler.tween(object, 1.0, Ease::linear).xTo(100.0f);
    juggler.tween(other, 2.0, Ease::linear).delay(0.25).fadeTo(0.0f);
    juggler.delayedCall({}, 0.7, [&] { ++calls; });
    runFor(0.5);

    juggler.pause();
    runFor(30.0);
    EXPECT_FLOAT_EQ(object->x(), 50.0f);
    // The fade waited 0.25 s and then ran 0.25 of its 2 s, so alpha is 1 - 0.125 = 0.875.
    EXPECT_FLOAT_EQ(other->alpha(), 0.875f);
    EXPECT_EQ(calls, 0);

    juggler.resume();
    // Brings the juggler's own time to 0.75 s, just past the call due at 0.7. Had the 30 s of
    // pause counted, the call would have fired earlier and x would be at its end.
    runFor(0.25);
    EXPECT_FLOAT_EQ(object->x(), 75.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, TweenOfAGoneTargetDropsItselfWithoutCallingBack) {
    bool called = false;
    juggler.tween(object, 1.0).moveTo(5.0f, 5.0f).onUpdate([&] { called = true; }).onComplete([&] {
        called = true;
    });
    // The fixture's pointer is the only strong one, so this destroys the target. A tween that kept
    // the target alive would go on and call back.
    object.reset();
    juggler.advanceTime(0.5);
    EXPECT_FALSE(called);
    EXPECT_EQ(juggler.size(), 0u);
}

TEST_F(TweenTest, CompletionBoundToAGoneOwnerIsDropped) {
    auto owner = std::make_shared<int>(0);
    auto survivor = std::make_shared<int>(0);
    int calls = 0;
    // The owner guards only the callback, not the tween. The two tweens animate different
    // properties, so neither takes over from the other and both finish.
    juggler.tween(object, 0.5).xTo(1.0f).onComplete(owner, [&] { ++calls; });
    juggler.tween(object, 0.5).yTo(1.0f).onComplete(survivor, [&] { ++calls; });
    owner.reset();
    runFor(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(object->x(), 1.0f);  // the tween itself still moves its target
}

TEST_F(TweenTest, CallbacksMayRemoveAndAddTweensWhileTheJugglerRuns) {
    auto other = std::make_shared<AnimatedObject>();
    auto late = std::make_shared<AnimatedObject>();
    // Declared ahead of the tween because the callback captures it by reference. The callback
    // first runs inside advanceTime, by which time the variable has been assigned.
    std::shared_ptr<Tween> self;
    int selfUpdates = 0;
    self = juggler.tween(object, 1.0, Ease::linear).xTo(100.0f).onUpdate([&] {
        ++selfUpdates;
        juggler.removeTweens(other);
        // Removes the tween whose callback is running at this moment; the juggler has to survive
        // that as well as the removal and addition around it.
        juggler.remove(*self);
        juggler.tween(late, 1.0, Ease::linear).xTo(100.0f);
    });
    juggler.tween(other, 1.0, Ease::linear).xTo(100.0f);

    juggler.advanceTime(0.5);
    EXPECT_EQ(other->x(), 0.0f);  // removed before its turn in the same frame
    EXPECT_EQ(late->x(), 0.0f);   // added during the frame, first moves in the next
    juggler.advanceTime(0.5);
    EXPECT_EQ(selfUpdates, 1);
    EXPECT_FLOAT_EQ(late->x(), 50.0f);
    EXPECT_EQ(juggler.size(), 1u);
}

TEST_F(TweenTest, CompletionMayKillItsOwnTargetAndTweens) {
    juggler.tween(object, 0.5).xTo(1.0f).onComplete([&] {
        // Must come before the reset, as it needs the pointer to find the object's tweens. It also
        // ends the y tween, which is only half done at this point.
        juggler.removeAllOf(object);
        object.reset();
    });
    juggler.tween(object, 1.0).yTo(1.0f);
    runFor(1.0);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(juggler.size(), 0u);
}

// A sound channel is no display object: only a volume, in double precision.
struct Channel {
    // Starts at full volume, so a quarter of a fade to 0 leaves 0.75.
    double level = 1.0;
    double volume() const { return level; }
    void setVolume(double value) { level = value; }
};

TEST_F(TweenTest, TweensAnyFloatPropertyOfAnyObject) {
    auto channel = std::make_shared<Channel>();
    juggler.tween(channel, 1.0, Ease::linear).volumeTo(0.0f);
    juggler.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(channel->level, 0.75);

    // A local object that no shared pointer owns, so the tween is given a lifetime token to tell
    // when it may no longer write. Getter and setter are passed as member pointers, which is why
    // their names need not match each other.
    struct Meter {
        float shown = 0.0f;
        float value() const { return shown; }
        void show(float value) { shown = value; }
    } meter;
    Lifetime lifetime;
    juggler.tween(meter, lifetime.token(), 1.0, Ease::linear)
        .animate(PropertyKey{"value"}, &Meter::value, &Meter::show, 200.0f);
    juggler.advanceTime(0.5);
    EXPECT_FLOAT_EQ(meter.shown, 100.0f);
    lifetime.invalidate();  // the meter's owner is going away: its tween must not touch it again
    juggler.advanceTime(0.5);
    EXPECT_FLOAT_EQ(meter.shown, 100.0f);
}

TEST_F(TweenTest, MovesAlongACurveThroughThePointsAtConstantSpeed) {
    object->setX(0.0f);
    object->setY(0.0f);
    // The curve begins at the object's current position, here (0, 0); the listed points are the
    // ones to pass through and to end on.
    juggler.tween(object, 1.0, Ease::linear).moveAlong({{170.0f, -60.0f}, {340.0f, 150.0f}});
    // Seeded with the starting point so that the first frame's move is measured too: 61 points
    // make 60 steps.
    std::vector<CurvePoint> trail{{0.0f, 0.0f}};
    for (int frame = 0; frame < 60; ++frame) {
        juggler.advanceTime(1.0 / 60.0);
        trail.push_back({object->x(), object->y()});
    }
    EXPECT_EQ(object->x(), 340.0f);
    EXPECT_EQ(object->y(), 150.0f);

    std::vector<float> steps;
    float nearestToMiddle = 1e9f;
    for (std::size_t i = 1; i < trail.size(); ++i) {
        steps.push_back(std::hypot(trail[i].x - trail[i - 1].x, trail[i].y - trail[i - 1].y));
        nearestToMiddle = std::min(nearestToMiddle, std::hypot(trail[i].x - 170.0f, trail[i].y + 60.0f));
    }
    const auto [shortest, longest] = std::minmax_element(steps.begin(), steps.end());
    // Equal frames must cover nearly equal distances, within one percent, even though the two
    // stretches of the curve differ in length.
    EXPECT_LT(*longest / *shortest, 1.01f);
    // Frames need not fall exactly on the middle point. If the curve passes through it, though,
    // some sample lies less than one step away.
    EXPECT_LT(nearestToMiddle, *longest);
}

}  // namespace
}  // namespace engine
