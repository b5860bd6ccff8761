/*
 * Derives the JSON form of the rewards from the map that toDict builds, so both forms share one
 * set of keys.
 */
#include "MinigameRewards.h"

#include "GameConstants.h"

std::map<std::string, std::int64_t> MinigameRewards::toDict() const {
    // Zero counts are listed too, so a fresh object still yields every key.
    return {{std::string(GameConstants::CREDITS), credits},
            {std::string(GameConstants::MULTIPLIER_X2), multiplierX2},
            {std::string(GameConstants::MULTIPLIER_X3), multiplierX3},
            {std::string(GameConstants::MULTIPLIER_X4), multiplierX4},
            {std::string(GameConstants::MULTIPLIER_X5), multiplierX5}};
}

nlohmann::json MinigameRewards::toObject() const {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [type, count] : toDict()) {
        object[type] = count;
    }
    return object;
}
