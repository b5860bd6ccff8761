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

struct ChestGameDelegate;

// One chest of the chest game, holding one option of the offer. Its origin is the bottom-left
// corner of the closed picture, which stands on that base line. A tap tells the game, which
// decides whether this chest opens; opening shows the reward rising out of it. Owned by the game.
class ChestGameTreasureChest : public engine::Sprite {
public:
    static constexpr double kChimeDelay = 0.3;
    static constexpr double kRewardFadeSeconds = 0.4;
    static constexpr double kRewardRiseSeconds = 1.0;
    static constexpr float kRewardRise = 30.0f;
    static constexpr float kRewardAboveLid = 10.0f;
    static constexpr float kBadgeLift = 15.0f;
    static constexpr float kLabelGap = 5.0f;

    ChestGameTreasureChest(std::string rewardType, std::int64_t rewardValue,
                           std::weak_ptr<ChestGameDelegate> delegate);
    static std::shared_ptr<ChestGameTreasureChest> create(std::string rewardType, std::int64_t rewardValue,
                                                          std::weak_ptr<ChestGameDelegate> delegate) {
        return std::make_shared<ChestGameTreasureChest>(std::move(rewardType), rewardValue,
                                                        std::move(delegate));
    }

    // Swaps the closed chest for the open one and shows the reward; once.
    void animateSelectionAndShowReward();

    const std::string& rewardType() const { return rewardType_; }
    std::int64_t rewardValue() const { return rewardValue_; }
    bool isOpen() const { return open_; }
    // The closed chest's button; null once the chest has opened.
    const std::shared_ptr<engine::Button>& chestButton() const { return chestButton_; }
    // The reward shown by an opened chest, picture and label together.
    const std::shared_ptr<engine::Sprite>& reward() const { return reward_; }
    // The "x" amount under an opened powerup; null for credits.
    const std::shared_ptr<engine::TextField>& rewardLabel() const { return rewardLabel_; }

    void destroy() override;

private:
    void onChestTapped();
    void buildReward(float lidBaseY);

    std::string rewardType_;
    std::int64_t rewardValue_;
    std::weak_ptr<ChestGameDelegate> delegate_;
    std::shared_ptr<engine::Button> chestButton_;
    std::shared_ptr<engine::Sprite> reward_;
    std::shared_ptr<engine::TextField> rewardLabel_;
    engine::Subscription tapped_;
    bool open_ = false;
};
