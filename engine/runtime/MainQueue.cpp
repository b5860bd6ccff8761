/*
 * Passes tasks from the posting threads to the one that drains, with the mutex held only to touch
 * the list.
 */
#include "engine/runtime/MainQueue.h"

#include <utility>

namespace engine {

void MainQueue::post(Task task) {
    if (!task) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    posted_.notify_all();
}

std::size_t MainQueue::drain() {
    std::vector<Task> batch;
    {
        const std::lock_guard lock(mutex_);
        // The swap empties the queue in one step, and the tasks then run without the mutex, so
        // they may post.
        batch.swap(tasks_);
    }
    for (auto& task : batch) {
        task();
    }
    return batch.size();
}

std::size_t MainQueue::pending() const {
    const std::lock_guard lock(mutex_);
    return tasks_.size();
}

void MainQueue::waitForTask(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    posted_.wait_for(lock, timeout, [this] { return !tasks_.empty(); });
}

}  // namespace engine
