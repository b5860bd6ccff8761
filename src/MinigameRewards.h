#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

// What a minigame has awarded so far; the result commands send it as the field `rewards`.
struct MinigameRewards {
    std::int64_t credits = 0;
    std::int64_t multiplierX2 = 0;
    std::int64_t multiplierX3 = 0;
    std::int64_t multiplierX4 = 0;
    std::int64_t multiplierX5 = 0;

    // Exactly the keys "CREDITS" and "MULTIPLIER_X2" to "MULTIPLIER_X5" with integer counts.
    nlohmann::json toObject() const;
    std::map<std::string, std::int64_t> toDict() const;
};
