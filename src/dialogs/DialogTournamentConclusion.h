#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "Leaderboard/TournamentResultInfo.h"
#include "dialogs/ModalDialog.h"
#include "engine/events/Subscription.h"

namespace engine {
class Button;
class TextField;
}  // namespace engine

// "The Previous Tourney Ended!": where the player finished in a tournament that paid them nothing,
// as a share of the field and as a rank, with a line of encouragement. It only informs: nothing is
// sent and no record changes. The lobby queues it with itself as delegate; Close slides it out once.
class DialogTournamentConclusion : public ModalDialog {
public:
    static constexpr int kPriority = 20;
    static constexpr float kBackgroundOpacity = 0.2f;
    static constexpr std::array<std::string_view, 6> kEncouragements = {
        "Get more wins to place higher in the next tourney!",
        "You can do better than that!",
        "Collect more hourly credits to do better!",
        "Get to the top of the next tourney!",
        "A new tourney has started, get going!",
        "Score higher next tourney to win a prize!"};

    explicit DialogTournamentConclusion(const TournamentResultInfo& resultInfo);
    static std::shared_ptr<DialogTournamentConclusion> create(const TournamentResultInfo& resultInfo) {
        return std::make_shared<DialogTournamentConclusion>(resultInfo);
    }

    // "You were only in the top 30%", "You were in the BOTTOM 1%".
    static std::string standingText(const TournamentResultInfo& result);
    // "You ranked #1,204 of 5,000".
    static std::string rankText(const TournamentResultInfo& result);

    const TournamentResultInfo& resultInfo() const { return resultInfo_; }
    const std::shared_ptr<engine::TextField>& standingLine() const { return standing_; }
    const std::shared_ptr<engine::TextField>& rankLine() const { return rank_; }
    const std::shared_ptr<engine::TextField>& encouragementLine() const { return encouragement_; }
    const std::shared_ptr<engine::Button>& closeButton() const { return close_; }

    void destroy() override;

private:
    void build();
    void onCloseTapped();

    TournamentResultInfo resultInfo_;
    std::shared_ptr<engine::TextField> standing_;
    std::shared_ptr<engine::TextField> rank_;
    std::shared_ptr<engine::TextField> encouragement_;
    std::shared_ptr<engine::Button> close_;
    engine::Subscription closePressed_;
    bool closing_ = false;
};
