#pragma once

#include "game/GameContext.h"

#include <nlohmann/json.hpp>

namespace devserver {

// Pieces that several replies carry about the player.
class ReplyParts {
public:
    explicit ReplyParts(GameContext& context) : context_(context) {}

    // `level_progress`, `multipliers`, `credit_balance` and `bonus_seconds_remaining`.
    void writeBalances(const Player& player, nlohmann::json& reply) const;
    void writeMedals(const Player& player, nlohmann::json& reply) const;
    // The floors with their machines; without a player every floor but the first is locked.
    nlohmann::json floors(const Player* player) const;

private:
    GameContext& context_;
};

}  // namespace devserver
