#pragma once

#include <memory>
#include <vector>

#include "engine/events/Subscription.h"
#include "minigames/Minigame.h"
#include "minigames/OptionGrid.h"

namespace engine {
class TextField;
}  // namespace engine
class MatchGameCard;
struct MatchGameDelegate;

// Minigame type 2, "Match and Win!": two face-down cards per option, shuffled on the device. The
// player turns two at a time; a pair stays up and wins its option once, a miss turns back and
// costs one of three tries. The game ends at the third miss or a second after the last pair. An
// offer without options ends at once with the empty tally.
class MatchGame : public Minigame {
public:
    static constexpr float kTitleY = 50.0f;
    static constexpr float kTitleHeight = 40.0f;
    static constexpr float kFirstLeftOfCentre = 158.0f;
    static constexpr float kFirstAboveCentre = 30.0f;
    static constexpr OptionGrid kCardGrid{.perRow = 5, .columnSpacing = 80.0f, .rowSpacing = 110.0f};
    static constexpr double kMatchPause = 1.0;
    static constexpr double kMissPause = 0.5;
    // Where cards may stand: under the title, inside the frame.
    static constexpr float kCardAreaTop = 72.0f;
    static constexpr float kCardAreaInset = 6.0f;

    explicit MatchGame(const MinigameInfo& minigameInfo);
    static std::shared_ptr<MatchGame> create(const MinigameInfo& minigameInfo);

    void cardTouched(MatchGameCard& card);
    void cardFlipAnimationComplete(MatchGameCard& card);
    void checkIfGameShouldEnd();
    void endGame();

    bool gameLocked() const { return gameLocked_; }
    void setGameLocked(bool locked);

    const std::vector<std::shared_ptr<MatchGameCard>>& cards() const { return cards_; }
    const std::shared_ptr<engine::Sprite>& cardLayer() const { return cardLayer_; }
    const std::shared_ptr<engine::TextField>& triesLabel() const { return triesLeft_; }
    int misses() const { return misses_; }
    bool hasEnded() const { return ended_; }

    void destroy() override;

private:
    void addTries();
    void deal();
    void compare(MatchGameCard& first, MatchGameCard& second);
    void endWhenShown();

    std::shared_ptr<MatchGameDelegate> delegate_;
    std::shared_ptr<engine::Sprite> cardLayer_;
    std::vector<std::shared_ptr<MatchGameCard>> cards_;
    std::vector<std::shared_ptr<MatchGameCard>> matched_;
    std::weak_ptr<MatchGameCard> firstCard_;
    std::shared_ptr<engine::TextField> triesLeft_;
    bool gameLocked_ = true;
    bool ended_ = false;
    int misses_ = 0;
    engine::Subscription shown_;
};
