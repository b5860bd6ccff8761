#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "Leaderboard/LeaderboardNotices.h"
#include "engine/runtime/Lifetime.h"

class LeaderboardManager;
struct LeaderboardResult;
struct TournamentHost;

// The play state's side of the tournament panel: it asks the server for refreshes and hands the
// answers to the panel, runs the end of a tournament (once), shows and removes the two notices,
// and moves on to the next tournament with a new panel. The play screen owns it with the panel.
class TournamentRun {
public:
    static constexpr double kFinalStandingsDelay = 0.8;
    static constexpr double kTourneyOverDelay = 2.0;
    static constexpr double kRefreshAfterMinigame = 0.5;

    struct Owner {
        std::function<std::int64_t()> tournamentId;
        std::function<void(std::int64_t id, std::int64_t seconds)> setTournament;
        std::function<double()> secondsRemainingInTournament;
        std::function<std::array<double, 4>()> tierPercentages;
        std::function<std::array<nlohmann::json, 4>()> tierCounts;
        std::function<void(const std::array<nlohmann::json, 4>&)> setTierCounts;
        // Reels laid out and, while a tournament runs, no reel turning and no spin's rows held.
        std::function<bool()> refreshAllowed;
        // Destroys the shown panel and puts a new one in its place.
        std::function<std::shared_ptr<LeaderboardManager>()> rebuildPanel;
    };

    explicit TournamentRun(Owner owner);
    ~TournamentRun();
    TournamentRun(const TournamentRun&) = delete;
    TournamentRun& operator=(const TournamentRun&) = delete;

    const std::shared_ptr<TournamentHost>& host() const { return host_; }
    void setPanel(std::shared_ptr<LeaderboardManager> panel) { panel_ = std::move(panel); }

    void refreshLeaderboard();
    void tournamentEndSequence();
    void showNotificationRefresh();
    void showNotificationTournamentOver();
    void removeRefreshNotice();
    // The machine slides out for a minigame: the refresh tick waits (the countdown goes on).
    void machineSlidOut();
    // The machine slides back: the tick restarts and, while a tournament runs, the standings the
    // minigame's time changed are asked for shortly after.
    void machineSlidBack();
    const LeaderboardNotices& notices() const { return notices_; }
    void destroy();

private:
    void onRefresh(std::int64_t askedFor, const LeaderboardResult& reply);
    void resetLeaderboardManager();
    void resetLeaderboardSinceSpinNumber();

    Owner owner_;
    std::shared_ptr<TournamentHost> host_;
    std::shared_ptr<LeaderboardManager> panel_;
    LeaderboardNotices notices_;
    std::int64_t endedTournament_ = 0;  // the end sequence ran for it
    engine::Lifetime alive_;
};
