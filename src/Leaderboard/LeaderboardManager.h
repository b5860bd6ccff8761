#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "Leaderboard/LeaderboardEntryData.h"
#include "engine/display/Sprite.h"

// The tournament panel beside the reels. The play state builds it on entering a machine, fills
// its fields from the replies, starts and stops its refresh timer and hands it each spin's win.
//
// A stand-in until the tournament panel is built: the panel's plate in the machine's first colour
// with its title, and the fields and calls the play state relies on, which it only keeps.
class LeaderboardManager : public engine::Sprite {
public:
    static constexpr float kWidth = 212.0f;
    static constexpr float kHeight = 221.0f;

    LeaderboardManager() = default;
    static std::shared_ptr<LeaderboardManager> create() { return std::make_shared<LeaderboardManager>(); }

    // Builds the look once.
    void setStyle();
    void startTimer() { timerRunning_ = true; }
    void stopTimer() { timerRunning_ = false; }
    bool timerRunning() const { return timerRunning_; }
    void processNewData() {}
    void processNewDataWith(std::int64_t winAmount, std::int64_t multiplierUsed);

    std::vector<LeaderboardEntryData> entriesForUpdate;
    std::int64_t entryCount = 0;
    std::array<nlohmann::json, 4> winnerTiers;
    std::int64_t refreshInterval = 5;
    std::int64_t secondsSinceSpin = 0;
    std::int64_t lastWinAmount = 0;

    void destroy() override;

private:
    bool timerRunning_ = false;
    bool styled_ = false;
};
