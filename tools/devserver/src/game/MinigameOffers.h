#pragma once

#include "game/GameContext.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace devserver {

// What a minigame tally may hold: counts of credits and of the four powerups.
struct MinigameTally {
    std::int64_t credits = 0;
    std::array<std::int64_t, 4> powerups{};  // x2 to x5

    // Reads the `rewards` text; nothing when it is not an object of the five non-negative counts.
    static std::optional<MinigameTally> parse(const std::string& text);
    nlohmann::json toJson() const;
    bool operator==(const MinigameTally&) const = default;
};

struct MinigameOffer {
    std::int64_t id = 0;
    std::int64_t playerId = 0;
    std::int64_t machineId = 0;  // the machine whose spin offered it; 0 for the daily bonus
    int type = 0;
    int multiplier = 1;
    nlohmann::json options;
    bool daily = false;
    std::optional<MinigameTally> submitted;

    nlohmann::json toJson() const;
};

// Minigames offered by spins and by the daily bonus, and the check that a submitted tally could
// have been won from the offer.
class MinigameOffers {
public:
    static constexpr int kChest = 1;
    static constexpr int kMatch = 2;
    static constexpr int kWheel = 3;
    static constexpr int kShell = 4;

    explicit MinigameOffers(GameContext& context) : context_(context) {}

    MinigameOffer offerForSpin(std::int64_t playerId, int machineId, int type, int multiplier,
                               std::int64_t totalBet);
    MinigameOffer dailyOffer(std::int64_t playerId, std::int64_t streak);
    // The daily offer that waits for this player, if any.
    std::optional<MinigameOffer> pendingDaily(std::int64_t playerId);
    std::optional<MinigameOffer> find(std::int64_t offerId, std::int64_t playerId);
    void markSubmitted(std::int64_t offerId, const MinigameTally& tally);
    void setOptions(std::int64_t offerId, const nlohmann::json& options);

    // The chest and the wheel award one option; the match and shell games any set of options,
    // each at most once.
    static bool fits(int type, const nlohmann::json& options, const MinigameTally& tally);

private:
    MinigameOffer store(std::int64_t playerId, int machineId, int type, int multiplier,
                        nlohmann::json options, bool daily);

    GameContext& context_;
};

}  // namespace devserver
