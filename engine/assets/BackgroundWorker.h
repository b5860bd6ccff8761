#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A few threads that take jobs in the order they were handed in, so decoding never stalls a
// frame and pictures and sounds decode side by side. Jobs may finish out of order; they touch no
// game object and hand their results back through the MainQueue. The threads start with the
// first job and are joined when the worker goes (after the jobs they are running; jobs not
// started by then are dropped).
class BackgroundWorker {
public:
    using Job = std::function<void()>;

    // As many threads as the machine has cores, up to four: decoding a start-up set gains little
    // past that and the game thread needs a core of its own.
    static unsigned defaultThreadCount();

    explicit BackgroundWorker(unsigned threadCount = 1);
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    void post(Job job);
    // Drops the jobs not started yet.
    void clear();

private:
    void run();

    const unsigned threadCount_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace engine
