#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

// One winning pay line of a spin: its grid positions (1 to 9, reel by reel, top to bottom).
struct WinningBetData {
    WinningBetData(int lineNumber, std::vector<int> spots)
        : lineNumber(lineNumber), spots(std::move(spots)) {}

    // An element of a spin reply's `winning_lines` list.
    static WinningBetData fromReply(const nlohmann::json& line);

    int lineNumber;
    std::vector<int> spots;
    std::int64_t amt = 0;
};
