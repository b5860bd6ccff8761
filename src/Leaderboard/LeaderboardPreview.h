#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "Leaderboard/LeaderboardNotices.h"
#include "engine/display/Sprite.h"
#include "engine/runtime/Lifetime.h"

class LeaderboardManager;
struct TournamentHost;

// A developer's look at the tournament panel, put on the modal layer by a headless script
// ("show-dialog leaderboard", "leaderboard-still-here", "leaderboard-over"): the panel where the
// play screen puts it, filled from a made-up tournament around the player, and 2.5 s later a
// second slice in which the player climbs. It talks to no server.
class LeaderboardPreview : public engine::Sprite {
public:
    static constexpr double kSecondSliceAfter = 2.5;

    // The names a headless script shows it by.
    static constexpr std::array<std::string_view, 3> kNames{"leaderboard", "leaderboard-still-here",
                                                            "leaderboard-over"};
    static std::shared_ptr<LeaderboardPreview> create(const std::string& name);

    void destroy() override;

private:
    void build(const std::string& name);
    void showSlice(int playerRank);

    std::shared_ptr<TournamentHost> host_;
    std::shared_ptr<LeaderboardManager> panel_;
    LeaderboardNotices notices_;
    engine::Lifetime lifetime_;
};
