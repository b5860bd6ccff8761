#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

// Times our frame and its floor in turn, frame after frame of one benchmark run, so that both
// see the same machine load, and reports ours_ms, floor_ms and ratio (ours ÷ floor): absolute
// times on a shared machine wander, their ratio holds.
inline void timeSideBySide(benchmark::State& state, const std::function<void()>& ours,
                           const std::function<void()>& floor) {
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{};
    Clock::duration floorTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        ours();
        const auto middle = Clock::now();
        floor();
        floorTime += Clock::now() - middle;
        oursTime += middle - start;
    }
    const double frames = static_cast<double>(state.iterations());
    const double oursMs = std::chrono::duration<double, std::milli>(oursTime).count() / frames;
    const double floorMs = std::chrono::duration<double, std::milli>(floorTime).count() / frames;
    state.counters["ours_ms"] = oursMs;
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = floorMs > 0.0 ? oursMs / floorMs : 0.0;
}
