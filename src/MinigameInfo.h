#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// One prize on offer in a minigame: "CREDITS" or a powerup type, and its amount.
struct MinigameOption {
    std::string type;
    std::int64_t amount = 0;

    bool operator==(const MinigameOption&) const = default;
};

// A minigame offered by a spin or by the daily bonus.
struct MinigameInfo {
    MinigameInfo() = default;
    MinigameInfo(std::int64_t minigameId, int gameType, int multiplierValue,
                 std::optional<std::vector<MinigameOption>> options)
        : gameId(minigameId),
          gameType(gameType),
          multiplierValue(multiplierValue),
          options(std::move(options)) {}

    // A reply's `minigame` object (`id`, `type`, `multiplier`, `options`); none when its id is
    // out of range.
    static std::optional<MinigameInfo> fromReply(const nlohmann::json& minigame);

    std::int64_t gameId = 0;
    int gameType = 0;                                    // the minigame type constants of GameConstants
    int multiplierValue = 0;                             // factor (2 to 5) of the powerup the game can award
    std::optional<std::vector<MinigameOption>> options;  // in the server's order
};
