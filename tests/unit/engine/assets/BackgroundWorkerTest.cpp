#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "engine/assets/BackgroundWorker.h"

namespace engine {
namespace {

// Jobs that can only finish together: each waits until all have started. The wait is bounded so
// a worker that runs them one by one fails the test instead of hanging it.
struct Rendezvous {
    explicit Rendezvous(int expected) : expected(expected) {}

    bool arriveAndWait() {
        std::unique_lock lock(mutex);
        ++arrived;
        changed.notify_all();
        return changed.wait_for(lock, std::chrono::seconds(10), [this] { return arrived >= expected; });
    }

    const int expected;
    std::mutex mutex;
    std::condition_variable changed;
    int arrived = 0;
};

TEST(BackgroundWorkerTest, JobsRunSideBySideUpToTheThreadCount) {
    Rendezvous rendezvous(4);
    BackgroundWorker worker(3);
    for (int i = 0; i < 3; ++i) {
        worker.post([&] { rendezvous.arriveAndWait(); });
    }
    EXPECT_TRUE(rendezvous.arriveAndWait()) << "three jobs were running at once";
}

TEST(BackgroundWorkerTest, ClearDropsJobsNotStartedAndTheRunningOneEnds) {
    Rendezvous started(2);
    Rendezvous released(2);
    std::atomic<int> ran{0};
    {
        BackgroundWorker worker(1);
        worker.post([&] {
            started.arriveAndWait();
            released.arriveAndWait();
            ++ran;
        });
        for (int i = 0; i < 5; ++i) {
            worker.post([&] { ++ran; });
        }
        started.arriveAndWait();
        worker.clear();
        released.arriveAndWait();
    }
    EXPECT_EQ(ran, 1) << "the running job ends; the five waiting are dropped";
}

TEST(BackgroundWorkerTest, AtLeastOneThreadAndAtMostFourByDefault) {
    EXPECT_GE(BackgroundWorker::defaultThreadCount(), 1u);
    EXPECT_LE(BackgroundWorker::defaultThreadCount(), 4u);
}

}  // namespace
}  // namespace engine
