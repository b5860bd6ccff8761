/*
 * Plays the part of the play state for the panel: a host with fixed answers, two made-up slices of
 * rows and, depending on the name, a notice on top. `build` sets everything up and shows the first
 * slice, and a delayed call feeds the second through the same `showSlice`. The host's refresh,
 * notice and end-of-tournament members stay empty, so the panel has nothing to call for them.
 */
#include "Leaderboard/LeaderboardPreview.h"

#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "Leaderboard/LeaderboardManager.h"
#include "Leaderboard/LeaderboardNotification.h"
#include "Leaderboard/TournamentHost.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Quad.h"
#include "engine/runtime/Clock.h"

namespace {

constexpr std::uint32_t kBackdrop = 0x1B2A3A;
constexpr std::int64_t kSecondsLeft = 90061;  // 1 Day 01:01:01
constexpr int kFirstRank = 57;
constexpr int kClimbedRank = 52;

const char* const kRivals[] = {"marlowe258", "daisy903", "Tam7",    "seven384",
                               "ziv8271",    "hbrt519",  "gremlo61"};

}  // namespace

std::shared_ptr<LeaderboardPreview> LeaderboardPreview::create(const std::string& name) {
    auto preview = std::make_shared<LeaderboardPreview>();
    preview->build(name);
    return preview;
}

void LeaderboardPreview::build(const std::string& name) {
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    addChild(engine::Quad::create(screen.width, screen.height, kBackdrop));
    // The end is fixed once, so the seconds left shrink as the wall clock moves on.
    const auto end = engine::Clock::wallTimeAfter(GameServices::clock()->wallTime(), kSecondsLeft);
    host_ = std::make_shared<TournamentHost>();
    host_->tournamentId = [] { return std::int64_t{1}; };
    host_->tierCounts = [] { return std::array<nlohmann::json, 4>{10, 40, 150, 300}; };
    // Counts are per tier, fractions cumulative: of the 1000 entries set below, 1% is 10, 5% is 10
    // + 40, 20% is 200 and 50% is 500.
    host_->tierPercentages = [] { return std::array<double, 4>{0.01, 0.05, 0.2, 0.5}; };
    host_->secondsRemainingInTournament = [end] {
        return GameHelpers::SecondsBetweenDates(GameServices::clock()->wallTime(), end);
    };
    panel_ = LeaderboardManager::create(host_);
    panel_->entryCount = 1000;
    panel_->winnerTiers = {100000, 25000, 5000, 1000};
    panel_->setStyle();
    panel_->setPosition(screen.width / 2 + 120, 11);
    // Must come before the notices: `show` adds a notice to the panel's parent and does nothing
    // without one.
    addChild(panel_);
    showSlice(kFirstRank);
    GameServices::juggler().delayedCall(lifetime_.token(), kSecondSliceAfter,
                                        [this] { showSlice(kClimbedRank); });
    if (name == "leaderboard-still-here") {
        // An empty lambda still counts as an answer, so a tap disables the card but leaves it
        // standing.
        notices_.show(LeaderboardNotification::NOTIFICATION_REFRESH, *panel_, [] {});
    } else if (name == "leaderboard-over") {
        notices_.show(LeaderboardNotification::NOTIFICATION_TOURNEY_OVER, *panel_, [] {});
    }
}

// Seven rivals around the player; the climb passes the ones between the two ranks.
void LeaderboardPreview::showSlice(int playerRank) {
    const std::string me = UserInfo::getInstance().playerId().value_or("");
    std::vector<LeaderboardEntryData> rows;
    // Tokens fall by 1000 a rank, so both orders agree: rank 57 has 193000, rank 52 has 198000.
    const std::int64_t playerTokens = 250000 - 1000 * static_cast<std::int64_t>(playerRank);
    rows.emplace_back(me, "0", std::string("You"), playerRank, playerTokens);
    for (int i = 0; i < 7; ++i) {
        // Rivals take 54 to 60, and those at or below the player's place move down one. For rank
        // 57 that gives 54, 55, 56, 58 to 61; for rank 52 it gives 55 to 61, so only the first
        // three rivals change rank.
        const int rank = kFirstRank - 3 + i + (kFirstRank - 3 + i >= playerRank ? 1 : 0);
        rows.emplace_back("rival" + std::to_string(i), "0", std::string(kRivals[i]), rank,
                          250000 - 1000 * static_cast<std::int64_t>(rank));
    }
    panel_->entriesForUpdate = rows;
    panel_->processNewDataWith(0, 0);
}

void LeaderboardPreview::destroy() {
    // Notices are the panel's siblings, so they are taken down separately. The host goes last
    // because the panel holds it only weakly.
    notices_.removeAll();
    if (panel_) {
        panel_->destroy();
        panel_.reset();
    }
    host_.reset();
    Sprite::destroy();
}
