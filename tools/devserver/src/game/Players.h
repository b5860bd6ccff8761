#pragma once

#include "storage/SqliteDatabase.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace devserver {

struct Player {
    std::int64_t id = 0;
    std::string name;
    std::string fbuid;  // empty for a guest
    std::int64_t credits = 0;
    std::int64_t alltimeWinnings = 0;
    std::int64_t experience = 0;
    std::int64_t nextBonusAt = 0;
    std::int64_t limitedUntil = 0;
    std::int64_t limitedNextAt = 0;
    bool rateRewarded = false;
    std::int64_t dailyLastDay = -1;
    std::int64_t dailyStreak = 0;
    std::int64_t invitePopDay = -1;
    std::array<std::int64_t, 4> medals{};
    std::int64_t createdAt = 0;
    int currentMachine = 0;

    bool isSocial() const { return !fbuid.empty(); }
};

struct LevelProgress {
    std::int64_t level = 1;
    std::int64_t range = 0;
    std::int64_t experienceInLevel = 0;

    static LevelProgress fromExperience(std::int64_t experience);
};

// Accounts, balances and powerup stocks.
class Players {
public:
    explicit Players(SqliteDatabase& database) : database_(database) {}

    struct NewAccount {
        Player player;
        std::string secret;  // handed to the client once; only its hash is kept
    };
    NewAccount create(const std::string& name, const std::string& fbuid, std::int64_t now);

    std::optional<Player> find(std::int64_t playerId);
    // The player whose id and secret match, or nothing.
    std::optional<Player> authenticate(const std::string& uid, const std::string& secret);
    std::optional<Player> findBySocialId(const std::string& fbuid);
    bool nameTaken(const std::string& name);

    // Issues a new secret (the old one stops working) so a device that logs in can be given one.
    std::string renewSecret(std::int64_t playerId);
    void linkSocialId(std::int64_t playerId, const std::string& fbuid);

    void addCredits(std::int64_t playerId, std::int64_t amount);
    // A spin's bet taken and winnings paid, counted in the all-time winnings; the bet is experience.
    void settleSpin(std::int64_t playerId, std::int64_t totalBet, std::int64_t winnings);
    void addExperience(std::int64_t playerId, std::int64_t amount);
    void setField(std::int64_t playerId, const char* column, std::int64_t value);
    void addMedal(std::int64_t playerId, int tier);

    std::int64_t powerups(std::int64_t playerId, int multiplierId);
    void addPowerups(std::int64_t playerId, int multiplierId, std::int64_t amount);
    // The `multipliers` list of a reply: every kind with its stock, kinds 1 to 4.
    nlohmann::json powerupList(std::int64_t playerId);

private:
    SqliteDatabase& database_;
};

}  // namespace devserver
