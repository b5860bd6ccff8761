#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/RatioReport.h"

// Times our frame and its floor in turn, frame after frame of one benchmark run, so that both
// see the same machine load, and reports the medians as counters (ours_ms, floor_ms, ratio) and
// as the RATIO line of `figure` against `goal`. Give the benchmark a fixed number of iterations,
// so that it runs, and reports, once.
inline void timeSideBySide(benchmark::State& state, const std::string& figure, bench::RatioGoal goal,
                           const std::function<void()>& ours, const std::function<void()>& floor) {
    using Clock = std::chrono::steady_clock;
    const auto milliseconds = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    std::vector<double> oursMs;
    std::vector<double> floorMs;
    for (auto _ : state) {
        const auto start = Clock::now();
        ours();
        const auto middle = Clock::now();
        floor();
        floorMs.push_back(milliseconds(Clock::now() - middle));
        oursMs.push_back(milliseconds(middle - start));
    }
    const double oursMedian = bench::median(oursMs);
    const double floorMedian = bench::median(floorMs);
    state.counters["ours_ms"] = oursMedian;
    state.counters["floor_ms"] = floorMedian;
    state.counters["ratio"] = floorMedian > 0.0 ? oursMedian / floorMedian : 0.0;
    bench::printRatio(figure, oursMedian * 1000.0, floorMedian * 1000.0, "us/frame", goal);
}
