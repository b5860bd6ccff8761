#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"

namespace engine {
class Button;
}  // namespace engine
struct MatchGameDelegate;

// One card of the match game, centred on its own origin: a tappable back over a face with the
// reward. It turns in two short stages and tells its game when a turn has ended. Owned by the game.
class MatchGameCard : public engine::Sprite {
public:
    static constexpr double kStageSeconds = 0.12;
    static constexpr float kLift = 10.0f;
    static constexpr float kMatchedOpacity = 0.5f;

    MatchGameCard(std::string rewardType, std::int64_t rewardValue,
                  std::weak_ptr<MatchGameDelegate> delegate);
    static std::shared_ptr<MatchGameCard> create(std::string rewardType, std::int64_t rewardValue,
                                                 std::weak_ptr<MatchGameDelegate> delegate);

    // Face down it turns face up (with "card_flip"), face up it turns face down.
    void flipCard();
    void animateCardMatched();
    // How far the back shrinks while pressed (1 for not at all).
    void setPressScale(float scale);

    bool matches(const MatchGameCard& other) const {
        return rewardType_ == other.rewardType_ && rewardValue_ == other.rewardValue_;
    }
    const std::string& rewardType() const { return rewardType_; }
    std::int64_t rewardValue() const { return rewardValue_; }
    bool isFaceHidden() const { return faceHidden_; }
    bool isMatched() const { return matched_; }
    const std::shared_ptr<engine::Button>& cardBack() const { return cardBack_; }
    const std::shared_ptr<engine::Sprite>& face() const { return face_; }

    void destroy() override;

private:
    void buildFace();
    void onBackTapped();
    void turnComplete();

    std::string rewardType_;
    std::int64_t rewardValue_;
    std::weak_ptr<MatchGameDelegate> delegate_;
    std::shared_ptr<engine::Button> cardBack_;
    std::shared_ptr<engine::Sprite> face_;
    bool faceHidden_ = true;
    bool matched_ = false;
    engine::Subscription tapped_;
};
