#pragma once

#include <cstdint>
#include <string>

// The countdown's words: "Rewards in: " and the time left in days, hours, minutes and seconds.
class CountdownText {
public:
    static constexpr const char* kPrefix = "Rewards in: ";
    // Seconds of 0 or less read "00:00".
    static std::string rewardsIn(std::int64_t seconds);
};
