#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

// One thread that runs jobs in the order they were handed in, so decoding never stalls a frame.
// Jobs touch no game object: they hand their results back through the MainQueue. The thread
// starts with the first job and is joined when the worker goes (after the job it is running;
// jobs not started by then are dropped).
class BackgroundWorker {
public:
    using Job = std::function<void()>;

    BackgroundWorker() = default;
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    void post(Job job);
    // Drops the jobs not started yet.
    void clear();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
