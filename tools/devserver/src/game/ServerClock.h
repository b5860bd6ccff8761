#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace devserver {

// Wall-clock seconds that tests can move forward, so tournament ends and bonus timers are reached
// without waiting.
class ServerClock {
public:
    std::int64_t now() const {
        const auto wall = std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
        return wall + offset_.load();
    }
    void advance(std::int64_t seconds) { offset_ += seconds; }

private:
    std::atomic<std::int64_t> offset_{0};
};

}  // namespace devserver
