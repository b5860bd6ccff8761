#pragma once

#include <functional>
#include <vector>

namespace assetgen {

// Runs every job once, spread over up to `workers` child processes, and returns when all are done. Drawing
// text goes through SDL_ttf's one shared font engine, which threads may not share; processes each get their
// own. Throws std::runtime_error when a job fails (its message goes to stderr from the child).
void runInProcesses(const std::vector<std::function<void()>>& jobs, int workers);

// The number of workers to use on this machine: its cores, at most eight.
int defaultWorkerCount();

}  // namespace assetgen
