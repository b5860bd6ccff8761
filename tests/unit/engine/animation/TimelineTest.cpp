/*
 * Drives timelines through a juggler by hand-chosen time steps and checks what ran, in which
 * order, and where the tweened object stands. Actions and tweens are placed at seconds counted
 * from the start of a pass, and nothing happens until advanceTime moves the clock. The tests also
 * cover repeats, time scaling, a vanished owner and actions that change the timeline while it
 * runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnimatedObject.h"
#include "engine/animation/Juggler.h"

namespace engine {
namespace {

class TimelineTest : public ::testing::Test {
protected:
    Juggler juggler;
    std::shared_ptr<AnimatedObject> star = std::make_shared<AnimatedObject>();
    std::vector<std::string> log;
};

TEST_F(TimelineTest, RunsActionsAtTheirTimesInTableOrderThenEnds) {
    auto timeline = juggler.timeline();
    timeline->call(1.0, [&] { log.push_back("landing"); })
        .call(0.5, [&] { log.push_back("whistle"); })
        .call(1.0, [&] { log.push_back("pivot reset"); })
        .call(0.0, [&] { log.push_back("megaphone"); });
    // Starts at 0.4 and lasts 0.5, so it ends at 0.9, between the whistle and the landing. After
    // 0.45 s it has run 0.05 s, a tenth of the way: x = 10.
    timeline->tween(0.4, star, 0.5, Ease::linear).xTo(100.0f).onComplete([&] { log.push_back("run ends"); });
    EXPECT_TRUE(log.empty());  // nothing runs inside the call that builds it

    juggler.advanceTime(0.45);
    EXPECT_EQ(log, (std::vector<std::string>{"megaphone"}));
    EXPECT_FLOAT_EQ(star->x(), 10.0f);
    juggler.advanceTime(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"megaphone", "whistle", "run ends"}));
    // Reaches 1.0, where two actions share a time; they run in the order they were added, although
    // the whistle and the megaphone were added between or after them.
    juggler.advanceTime(0.05);
    EXPECT_EQ(log, (std::vector<std::string>{"megaphone", "whistle", "run ends", "landing", "pivot reset"}));
    EXPECT_TRUE(timeline->isComplete());
    EXPECT_EQ(juggler.size(), 0u);
}

TEST_F(TimelineTest, RepeatsForeverFromTheValuesEachPassFinds) {
    int passes = 0;
    auto timeline = juggler.timeline();
    timeline->tween(0.0, star, 3.0, Ease::linear).yTo(10.0f);
    timeline->tween(3.0, star, 3.0, Ease::linear).yTo(0.0f);
    timeline->call(0.0, [&] { ++passes; }).repeatForever();
    EXPECT_DOUBLE_EQ(timeline->length(), 6.0);

    // Clock after each step: 1.5, 4.5, 6.0, 7.5 and 607.5. At 6.0 the first pass ends with y = 0
    // and the second begins at once, so its action at 0 already counts. The last step skips
    // through 100 whole passes of 6 s, and each must still run its action: 2 + 100 = 102.
    const struct {
        double step;
        float y;
        int passes;
    } samples[] = {{1.5, 5.0f, 1}, {3.0, 5.0f, 1}, {1.5, 0.0f, 2}, {1.5, 5.0f, 2}, {600.0, 5.0f, 102}};
    for (const auto& sample : samples) {
        juggler.advanceTime(sample.step);
        EXPECT_NEAR(star->y(), sample.y, 1e-4f) << "after a step of " << sample.step;
        EXPECT_EQ(passes, sample.passes);
    }
    EXPECT_FALSE(timeline->isComplete());
}

TEST_F(TimelineTest, TimeScaleSpeedsUpTweensAndActionsFromTheNextStep) {
    bool called = false;
    auto timeline = juggler.timeline();
    timeline->tween(0.0, star, 2.0, Ease::linear).xTo(100.0f);
    timeline->call(1.0, [&] { called = true; });
    juggler.advanceTime(0.25);
    timeline->setTimeScale(1.5);
    // Timeline time is now 0.25 + 0.5 * 1.5 = 1.0, which is just enough for the action and is half
    // of the tween.
    juggler.advanceTime(0.5);
    EXPECT_TRUE(called);
    EXPECT_FLOAT_EQ(star->x(), 50.0f);
    timeline->setTimeScale(0.5);
    // Adds 1.0 * 0.5 to reach 1.5 of 2 s; the new scale does not reinterpret time already played.
    juggler.advanceTime(1.0);
    EXPECT_FLOAT_EQ(star->x(), 75.0f);
}

TEST_F(TimelineTest, CountedRepeatEndsEveryTweenOnItsEndValues) {
    auto timeline = juggler.timeline();
    timeline->tween(0.0, star, 1.0, Ease::linear).xBy(10.0f);
    // The set length leaves 0.5 s of rest after each tween. Three passes take 4.5 s and the loop
    // below plays 4.9 s, enough to finish them.
    timeline->setRepeatCount(3).setLength(1.5);
    // Uneven steps never land on a pass boundary; each pass still adds exactly 10.
    for (int i = 0; i < 70; ++i) {
        juggler.advanceTime(0.07);
    }
    EXPECT_EQ(star->x(), 30.0f);
    EXPECT_TRUE(timeline->isComplete());
}

TEST_F(TimelineTest, StopsForGoodWhenItsOwnerIsGone) {
    auto owner = std::make_shared<int>(0);
    int calls = 0;
    auto timeline = juggler.timeline(owner);
    timeline->call(0.5, [&] { ++calls; }).call(1.0, [&] { ++calls; }).repeatForever();
    juggler.advanceTime(0.5);
    // Drops the only strong reference, so the timeline can't be holding one of its own if it is to
    // notice.
    owner.reset();
    juggler.advanceTime(5.0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(timeline->isComplete());
    EXPECT_EQ(juggler.size(), 0u);
}

TEST_F(TimelineTest, ActionsMayStopTheTimelineOrAddToIt) {
    auto timeline = juggler.timeline();
    timeline->call(0.5, [&] {
        log.push_back("first");
        timeline->call(0.75, [&] { log.push_back("added"); });
    });
    timeline->call(1.0, [&] {
        log.push_back("stop");
        timeline->stop();
    });
    timeline->call(1.0, [&] { log.push_back("never"); });
    timeline->tween(0.0, star, 2.0, Ease::linear).xTo(100.0f);
    juggler.advanceTime(0.6);
    // Moves from 0.6 to 1.2 and so passes 0.75, where the entry added by the first action waits,
    // and then 1.0, where the stop keeps the next action of the same time from running.
    juggler.advanceTime(0.6);
    juggler.advanceTime(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added", "stop"}));
    EXPECT_FLOAT_EQ(star->x(), 50.0f);  // the stop at 1 s leaves the tween where it stood then
}

}  // namespace
}  // namespace engine
