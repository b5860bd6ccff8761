/*
 * Runs queued jobs on a small pool of threads that grows by one with each post until it reaches
 * its limit. post(), clear() and the workers share the deque under one mutex, while the jobs
 * themselves run outside it.
 */
#include "engine/assets/BackgroundWorker.h"

#include <SDL_thread.h>

#include <algorithm>
#include <utility>

namespace engine {

// hardware_concurrency() may return 0 when the count is unknown; the clamp turns that into 1.
unsigned BackgroundWorker::defaultThreadCount() {
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

BackgroundWorker::BackgroundWorker(unsigned threadCount) : threadCount_(std::max(threadCount, 1u)) {}

BackgroundWorker::~BackgroundWorker() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    // Reached with the mutex free again: a woken worker has to take it before it can see stopping_
    // and return.
    wake_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

void BackgroundWorker::post(Job job) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (threads_.size() < threadCount_) {
            threads_.emplace_back([this] { run(); });
        }
    }
    wake_.notify_one();
}

void BackgroundWorker::clear() {
    const std::lock_guard lock(mutex_);
    jobs_.clear();
}

void BackgroundWorker::run() {
    // SDL keeps its error texts per thread and frees them itself only for threads it started.
    struct SdlThreadData {
        ~SdlThreadData() { SDL_TLSCleanup(); }
    } const sdlThreadData;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Tested before the queue is touched, so a stopping worker takes no further job.
            if (stopping_) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

}  // namespace engine
