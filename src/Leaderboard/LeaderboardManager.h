#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "Leaderboard/LeaderboardEntryData.h"
#include "Leaderboard/TournamentStanding.h"
#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"

namespace engine {
class DelayedCall;
class Quad;
}  // namespace engine
class CountdownTimer;
class LeaderboardItem;
class LeaderboardItemList;
struct TournamentHost;

// The tournament panel beside the reels: the countdown, the next-tier row, the rows around the
// player and a bar of the climb through the present tier. The play state owns it from entering
// the machine to leaving it (a new tournament gets a new one), fills its fields from the replies
// and asks it to process them; in return its one-second tick asks the play state for refreshes
// while the player keeps spinning, and for the "Still Here?" notice once they stop.
class LeaderboardManager : public engine::Sprite {
public:
    static constexpr float kWidth = 212.0f;
    static constexpr float kHeight = 221.0f;
    // Where the texts of the rows end on the right, in the panel's coordinates; the climb bar
    // stands beyond.
    static constexpr float kRowsRight = 97.0f;
    static constexpr double kTickSeconds = 1.0;
    static constexpr double kBarSeconds = 1.0;
    static constexpr double kArrangeSeconds = 0.3;
    static constexpr double kFlightSeconds = 1.4;
    static constexpr double kPowerupFlightSeconds = 2.4;
    static constexpr std::int64_t secondsSinceSpinToKeepRefreshingLeaderboard = 300;

    explicit LeaderboardManager(std::weak_ptr<TournamentHost> host);
    static std::shared_ptr<LeaderboardManager> create(std::weak_ptr<TournamentHost> host = {});

    // Adds the pieces in their drawing order, once.
    void setStyle();
    void startTimer();
    void stopTimer();
    bool timerRunning() const { return nextTick_ != nullptr; }
    void processNewData();
    // A spin's or a refresh's data; a win flies into the player's row before they are processed.
    void processNewDataWith(std::int64_t winAmount, std::int64_t multiplierUsed);
    void updateRewardFromEntryData(const LeaderboardEntryData& entry);
    void arrangeCarrot(double duration = kArrangeSeconds);

    // The latest reply's rows; handed to the list with each processing.
    std::vector<LeaderboardEntryData> entriesForUpdate;
    std::int64_t entryCount = 0;
    std::array<nlohmann::json, 4> winnerTiers;
    std::int64_t refreshInterval = 5;
    std::int64_t secondsSinceSpin = 0;

    const TournamentStanding::RankCounts& rankCounts() const { return rankCounts_; }
    CountdownTimer* countdown() const { return countdown_.get(); }
    LeaderboardItemList* list() const { return list_.get(); }
    LeaderboardItem* carrot() const { return leaderboardItemCarrot_.get(); }
    float progressShown() const;

    void destroy() override;

private:
    void tick();

    std::weak_ptr<TournamentHost> host_;
    TournamentStanding::RankCounts rankCounts_{};
    std::int64_t secondsRemaining_ = 0;
    std::int64_t secondsRemainingAtLastUpdate_ = 0;
    bool styled_ = false;
    std::shared_ptr<CountdownTimer> countdown_;
    std::shared_ptr<LeaderboardItemList> list_;
    std::shared_ptr<engine::Sprite> listLayer_;
    std::shared_ptr<LeaderboardItem> leaderboardItemCarrot_;
    std::shared_ptr<engine::Quad> progressBar_;
    std::shared_ptr<engine::DelayedCall> nextTick_;
    engine::Subscription processNewDataListener_;
};
