#pragma once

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

private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
};

}  // namespace engine
