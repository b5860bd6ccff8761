#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"

namespace engine {
class Button;
class TextField;
}  // namespace engine

struct SwapGameDelegate;

// One shell of the shell game with the option it hides. Its origin is the bottom-left corner of
// the shell, which stands on that base line; the reward is drawn centred over the shell and takes
// no taps. A tap tells the game, which judges the pick. Owned by the game.
class SwapGameItem : public engine::Sprite {
public:
    static constexpr double kChimeDelay = 0.3;
    static constexpr double kRiseSeconds = 0.5;
    static constexpr float kRise = 90.0f;
    static constexpr double kShellFadeDelay = 0.25;
    static constexpr double kShellFadeSeconds = 0.25;
    static constexpr double kRewardGoneDelay = 1.0;
    static constexpr double kRewardFadeInSeconds = 0.2;
    static constexpr double kRewardFadeOutSeconds = 0.5;
    static constexpr float kBadgeLift = 15.0f;
    static constexpr float kLabelGap = 5.0f;

    SwapGameItem(std::string rewardType, std::int64_t rewardValue, std::weak_ptr<SwapGameDelegate> delegate);
    static std::shared_ptr<SwapGameItem> create(std::string rewardType, std::int64_t rewardValue,
                                                std::weak_ptr<SwapGameDelegate> delegate) {
        return std::make_shared<SwapGameItem>(std::move(rewardType), rewardValue, std::move(delegate));
    }

    // Two shells are equal when they hide the same reward.
    static bool itemsAreEqual(const SwapGameItem& a, const SwapGameItem& b) {
        return a.rewardType_ == b.rewardType_ && a.rewardValue_ == b.rewardValue_;
    }

    // Whether the shell takes taps.
    void canInteract(bool flag);
    // A found shell lifts away over its reward, which then fades; once.
    void animateSelectionAndShowReward();
    void rewardFadeIn();
    void rewardFadeOut();

    const std::string& rewardType() const { return rewardType_; }
    std::int64_t rewardValue() const { return rewardValue_; }
    // The shell's button; null once a found shell has lifted away.
    const std::shared_ptr<engine::Button>& shellButton() const { return shellButton_; }
    const std::shared_ptr<engine::Sprite>& reward() const { return reward_; }
    bool isRevealed() const { return revealed_; }

    void destroy() override;

private:
    void onShellTapped();
    void liftShell();
    void removeShell();

    std::string rewardType_;
    std::int64_t rewardValue_;
    std::weak_ptr<SwapGameDelegate> delegate_;
    std::shared_ptr<engine::Sprite> shellLayer_;
    std::shared_ptr<engine::Button> shellButton_;
    std::shared_ptr<engine::Sprite> reward_;
    std::shared_ptr<engine::DisplayObject> rewardPicture_;
    engine::Subscription tapped_;
    bool revealed_ = false;
};
