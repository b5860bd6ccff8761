/*
 * Spreads a list of jobs over forked child processes, then waits for them all and turns any bad
 * exit into one exception. With several workers, a child reports back only through its exit status
 * and stderr, so what a job changes in memory never reaches the caller.
 */
#include "WorkerPool.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <thread>

namespace assetgen {

// hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1.
int defaultWorkerCount() {
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

void runInProcesses(const std::vector<std::function<void()>>& jobs, int workers) {
    workers = std::clamp(workers, 1, std::max(1, static_cast<int>(jobs.size())));
    // Also taken for an empty list. Here a job's own exception reaches the caller unchanged.
    if (workers == 1) {
        for (const auto& job : jobs) {
            job();
        }
        return;
    }
    // Output still buffered at the fork would be copied into each child and written again by its
    // flush.
    std::fflush(nullptr);
    std::vector<pid_t> children;
    for (int w = 0; w < workers; ++w) {
        const pid_t pid = fork();
        if (pid < 0) {
            throw std::runtime_error("cannot start a worker process");
        }
        if (pid == 0) {
            int status = 0;
            // Shares are fixed by stride: with 3 workers and 8 jobs, child 0 runs 0, 3, 6 and
            // child 2 runs 2, 5.
            for (size_t i = static_cast<size_t>(w); i < jobs.size(); i += static_cast<size_t>(workers)) {
                try {
                    jobs[i]();
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "assetgen: %s\n", e.what());
                    status = 1;
                    break;
                }
            }
            std::fflush(nullptr);
            // Leave without running the parent's clean-up a second time.
            _exit(status);
        }
        children.push_back(pid);
    }
    bool failed = false;
    for (const pid_t pid : children) {
        int status = 0;
        if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            failed = true;
        }
    }
    if (failed) {
        throw std::runtime_error("a generation job failed");
    }
}

}  // namespace assetgen
