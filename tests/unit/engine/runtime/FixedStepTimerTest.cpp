#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/FixedStepTimer.h"

namespace engine {
namespace {

TEST(FixedStepTimerTest, StepsAtSixtyHertzWhateverTheFrameRate) {
    const struct {
        double frameSeconds;
        int frames;
        int expectedSteps;
    } cases[] = {
        {1.0 / 60.0, 60, 60},    // one step per frame
        {1.0 / 120.0, 120, 60},  // a 120 Hz display: a step every other frame
        {1.0 / 30.0, 30, 60},    // a slow display: two steps per frame
        {1.0 / 144.0, 144, 60},
    };
    for (const auto& c : cases) {
        FixedStepTimer timer;
        timer.reset(100.0);
        int steps = 0;
        for (int frame = 1; frame <= c.frames; ++frame) {
            steps += timer.takeDueSteps(100.0 + frame * c.frameSeconds);
        }
        EXPECT_EQ(steps, c.expectedSteps) << "frame of " << c.frameSeconds << " s";
    }
}

TEST(FixedStepTimerTest, CatchesUpABoundedNumberOfStepsAfterAStall) {
    FixedStepTimer timer(1.0 / 60.0, 5);
    timer.reset(0.0);
    EXPECT_EQ(timer.takeDueSteps(2.0), 5);  // two seconds of backlog are not replayed
    EXPECT_EQ(timer.takeDueSteps(2.0), 0);
    EXPECT_EQ(timer.takeDueSteps(2.0 + 1.0 / 60.0), 1);
}

TEST(FixedStepTimerTest, ResetForgetsTimeSpentAwayAndTimeNeverRunsBack) {
    FixedStepTimer timer;
    timer.reset(0.0);
    EXPECT_EQ(timer.takeDueSteps(0.01), 0);
    timer.reset(50.0);  // back from the background
    EXPECT_EQ(timer.takeDueSteps(50.01), 0);
    EXPECT_EQ(timer.takeDueSteps(40.0), 0);
    EXPECT_EQ(timer.takeDueSteps(40.0 + 1.0 / 60.0), 1);
}

TEST(FixedStepTimerTest, TellsHowLongUntilTheNextStepSoAnIdleLoopCanSleep) {
    FixedStepTimer timer(0.1, 5);
    timer.reset(0.0);
    EXPECT_NEAR(timer.secondsToNextStep(0.0), 0.1, 1e-9);
    EXPECT_NEAR(timer.secondsToNextStep(0.03), 0.07, 1e-9);
    EXPECT_EQ(timer.takeDueSteps(0.13), 1);  // 0.03 owed towards the next
    EXPECT_NEAR(timer.secondsToNextStep(0.13), 0.07, 1e-9);
    EXPECT_EQ(timer.secondsToNextStep(0.5), 0.0);  // overdue: no sleeping
}

}  // namespace
}  // namespace engine
