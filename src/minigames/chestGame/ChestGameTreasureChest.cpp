/*
 * Draws one chest that passes its taps on and opens once when told to. A tap goes out through the
 * weakly held delegate, and the chest changes nothing until animateSelectionAndShowReward is
 * called on it. That call trades the button for two open halves and has buildReward float the
 * reward up from them. destroy stops what the juggler still holds for the chest.
 */
#include "minigames/chestGame/ChestGameTreasureChest.h"

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "PowerupSelection/RewardImage.h"
#include "SoundPlayer.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "minigames/chestGame/ChestGameDelegate.h"

namespace {

constexpr float kLabelWidth = 80.0f;
constexpr float kLabelHeight = 40.0f;
constexpr float kLabelFontSize = 38.0f;

}  // namespace

ChestGameTreasureChest::ChestGameTreasureChest(std::string rewardType, std::int64_t rewardValue,
                                               std::weak_ptr<ChestGameDelegate> delegate)
    : rewardType_(std::move(rewardType)), rewardValue_(rewardValue), delegate_(std::move(delegate)) {
    chestButton_ = engine::Button::create(Assets::GetTexture("chest"));
    // The origin is the base line, so a picture 90 high goes to y -90 and its foot rests on 0.
    chestButton_->setY(-chestButton_->height());
    addChild(chestButton_);
    tapped_ =
        chestButton_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { onChestTapped(); });
}

void ChestGameTreasureChest::onChestTapped() {
    const auto game = delegate_.lock();
    if (game && game->chestClicked) {
        game->chestClicked(*this);
    }
}

void ChestGameTreasureChest::animateSelectionAndShowReward() {
    // An opened chest and a destroyed one both lack the button, so repeated or late calls end
    // here.
    if (open_ || !chestButton_) {
        return;
    }
    open_ = true;
    SoundPlayer::playEffect("chest_open");
    GameServices::juggler().delayedCall(weak_from_this(), kChimeDelay,
                                        [] { SoundPlayer::playEffect("positive_chime_long"); });

    tapped_.cancel();
    removeChild(chestButton_, true);
    chestButton_.reset();

    auto bottom = engine::Image::create(Assets::GetTexture("chest_bottom"));
    bottom->setY(-bottom->height());
    addChild(bottom);
    auto top = engine::Image::create(Assets::GetTexture("chest_top"));
    // The lid sits on the lower half: with a bottom 40 high and a top 30 high, their y values are
    // -40 and -70.
    top->setY(bottom->y() - top->height());
    addChild(top);
    buildReward(bottom->height());
}

void ChestGameTreasureChest::buildReward(float bottomHeight) {
    reward_ = engine::Sprite::create();
    reward_->setTouchable(false);
    const bool credits = rewardType_ == GameConstants::CREDITS;
    auto picture = RewardImage::getRewardImage(rewardType_, rewardValue_);
    const float centreX = Assets::GetTexture("chest_bottom")->width() / 2.0f;
    // For a bottom 40 high, credits are centred at -(20 + 10) = -30 and a powerup 15 higher at
    // -45, which leaves room for its label.
    const float centreY = -(bottomHeight / 2.0f + kRewardAboveLid) - (credits ? 0.0f : kBadgeLift);
    picture->setPosition(centreX, centreY);
    reward_->addChild(picture);
    if (!credits) {
        rewardLabel_ = engine::TextField::create(
            kLabelWidth, kLabelHeight, "x" + GameHelpers::AddCommas(static_cast<double>(rewardValue_)),
            std::string(GameConstants::FONT_CANDAL_SHADOW), kLabelFontSize, GameConstants::COLOR_PLATINUM);
        rewardLabel_->setAutoScale(true);
        const engine::Rectangle bounds = picture->bounds();
        rewardLabel_->setPosition(centreX - kLabelWidth / 2.0f, bounds.y + bounds.height + kLabelGap);
        reward_->addChild(rewardLabel_);
    }
    reward_->setAlpha(0.0f);
    addChild(reward_);
    auto& juggler = GameServices::juggler();
    // Both tweens act on the holder, so picture and label move as one; the fade ends after 0.4
    // seconds, the rise after 1.
    juggler.tween(reward_, kRewardFadeSeconds).fadeTo(1.0f);
    juggler.tween(reward_, kRewardRiseSeconds).yBy(-kRewardRise);
}

void ChestGameTreasureChest::destroy() {
    tapped_.cancel();
    delegate_.reset();
    // The chime is tied to the chest but the fade and rise to reward_, so two removals are needed
    // before reward_ is reset.
    GameServices::juggler().removeAllOf(weak_from_this());
    if (reward_) {
        GameServices::juggler().removeAllOf(reward_);
    }
    chestButton_.reset();
    reward_.reset();
    rewardLabel_.reset();
    engine::Sprite::destroy();
}
