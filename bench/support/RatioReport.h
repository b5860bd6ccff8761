#pragma once

// How every benchmark with a floor reports: the figure we measured, the floor measured in the same
// run, their ratio (ours / floor) and the goal for it, on one line that starts with "RATIO |".
// Absolute figures on a shared machine drift from run to run; the ratio is what we compare.
// scripts/run-benchmarks gathers these lines into the table that the README shows.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// Whether a ratio meets its goal when it is at most the goal (times) or at least it (rates).
enum class Better { Lower, Higher };

struct RatioGoal {
    double ratio = 1.0;
    Better better = Better::Lower;

    bool metBy(double value) const { return better == Better::Lower ? value <= ratio : value >= ratio; }
    std::string text() const {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%s %.2f", better == Better::Lower ? "<=" : ">=", ratio);
        return buffer;
    }
};

inline double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Prints "RATIO | figure | ours <value> <unit> | floor <value> <unit> | ratio <r> | goal <g> | met".
inline void printRatio(const std::string& figure, double ours, double floor, const std::string& unit,
                       RatioGoal goal) {
    const double ratio = floor > 0.0 ? ours / floor : 0.0;
    std::printf("RATIO | %s | ours %.1f %s | floor %.1f %s | ratio %.3f | goal %s | %s\n", figure.c_str(),
                ours, unit.c_str(), floor, unit.c_str(), ratio, goal.text().c_str(),
                goal.metBy(ratio) ? "met" : "NOT MET");
    std::fflush(stdout);
}

}  // namespace bench
