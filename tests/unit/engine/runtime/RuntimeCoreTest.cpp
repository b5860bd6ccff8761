/*
 * Checks a hand-moved clock, a queue that collects tasks until drain runs them, and a log capture
 * that listens as long as it lives. Posts may come from other threads, while the tasks run on the
 * thread that calls drain.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/runtime/Clock.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainQueue.h"

namespace engine {
namespace {

TEST(ManualClockTest, AdvancesMonotonicAndWallTimeTogether) {
    ManualClock clock;
    const auto wallBefore = clock.wallSeconds();
    clock.advance(1.5);
    clock.advance(-3.0);  // time never runs backwards
    EXPECT_DOUBLE_EQ(clock.seconds(), 1.5);
    EXPECT_EQ(clock.milliseconds(), 1500);
    EXPECT_NEAR(clock.wallSeconds() - wallBefore, 1.5, 1e-6);

    // Setting the wall time must leave the monotonic seconds at 1.5, so intervals measured with
    // them do not jump.
    clock.setWallTime(Clock::WallTime{std::chrono::seconds(100)});
    EXPECT_NEAR(clock.wallSeconds(), 100.0, 1e-6);
    EXPECT_DOUBLE_EQ(clock.seconds(), 1.5);
}

TEST(MainQueueTest, RunsPostedTasksOnlyOnDrainAndDefersTasksPostedWhileDraining) {
    MainQueue queue;
    std::vector<int> order;
    queue.post([&] {
        order.push_back(1);
        // Task 3 is posted while task 1 runs and lands behind task 2, but the first drain takes
        // only the two tasks that were waiting when it began.
        queue.post([&] { order.push_back(3); });
    });
    queue.post([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());

    EXPECT_EQ(queue.drain(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.pending(), 1u);
    queue.drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(MainQueueTest, AcceptsPostsFromOtherThreads) {
    MainQueue queue;
    // A plain int is enough for the count, as the tasks run in the drain below, after the workers
    // have been joined.
    int ran = 0;
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&] {
            for (int j = 0; j < 100; ++j) {
                queue.post([&] { ++ran; });
            }
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    queue.drain();
    EXPECT_EQ(ran, 400);
}

TEST(MainQueueTest, AWaitEndsWithTheFirstPostOrItsTimeout) {
    MainQueue queue;
    queue.waitForTask(std::chrono::milliseconds(1));
    EXPECT_EQ(queue.pending(), 0u) << "an empty queue waits out its timeout";

    // A wait far longer than any test would stand ends as soon as the worker posts.
    std::thread worker([&] { queue.post([] {}); });
    // The post may come before or after this wait begins; either way the wait has to return.
    queue.waitForTask(std::chrono::hours(1));
    worker.join();
    EXPECT_EQ(queue.drain(), 1u);
}

TEST(LogTest, CaptureSeesPrefixedLinesUntilItGoes) {
    {
        LogCapture capture;
        Log::debug("Database", "CONNECTION ERROR: refused");
        Log::warning("plain line");
        ASSERT_EQ(capture.lines().size(), 2u);
        EXPECT_EQ(capture.lines()[0], "[Database] CONNECTION ERROR: refused");
        EXPECT_TRUE(capture.contains("plain"));
    }
    LogCapture later;
    EXPECT_TRUE(later.lines().empty());
}

}  // namespace
}  // namespace engine
