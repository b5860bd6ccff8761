#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the game thread. Worker threads post; the frame loop drains before it advances
// time, so every completion runs on the game thread and never inside the call that started it.
class MainQueue {
public:
    using Task = std::function<void()>;

    void post(Task task);

    // Runs the tasks queued before this call; tasks they post wait for the next drain, so a
    // task that re-posts itself cannot starve the frame. Returns how many ran.
    std::size_t drain();

    std::size_t pending() const;

    // Blocks until a task is waiting or the timeout has passed, whichever comes first: a loop
    // that has nothing to do until a worker answers wakes the moment it does.
    void waitForTask(std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable posted_;
    std::vector<Task> tasks_;
};

}  // namespace engine
