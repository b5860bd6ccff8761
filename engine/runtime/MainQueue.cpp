#include "engine/runtime/MainQueue.h"

#include <utility>

namespace engine {

void MainQueue::post(Task task) {
    if (!task) {
        return;
    }
    const std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

std::size_t MainQueue::drain() {
    std::vector<Task> batch;
    {
        const std::lock_guard lock(mutex_);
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

}  // namespace engine
