/*
 * Builds one shell from two layers, the button's and above it the reward picture's, and animates
 * them through the shared juggler. A tap travels through the weakly held delegate to the game,
 * which answers by calling back into the shell to reveal or to block it. The reveal ends by
 * dropping the button, so code that runs later has to test it for null.
 */
#include "minigames/swapGame/SwapGameItem.h"

#include "Assets.h"
#include "GameConstants.h"
#include "GameHelpers.h"
#include "PowerupSelection/RewardImage.h"
#include "SoundPlayer.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/controls/Button.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "minigames/swapGame/SwapGameDelegate.h"

namespace {

constexpr float kLabelWidth = 80.0f;
constexpr float kLabelHeight = 40.0f;
constexpr float kLabelFontSize = 38.0f;

}  // namespace

SwapGameItem::SwapGameItem(std::string rewardType, std::int64_t rewardValue,
                           std::weak_ptr<SwapGameDelegate> delegate)
    : rewardType_(std::move(rewardType)), rewardValue_(rewardValue), delegate_(std::move(delegate)) {
    shellLayer_ = engine::Sprite::create();
    shellButton_ = engine::Button::create(Assets::GetTexture("shell"));
    // Y grows downwards, so minus the height stands the shell's bottom edge on the item's origin.
    shellButton_->setY(-shellButton_->height());
    shellLayer_->addChild(shellButton_);
    addChild(shellLayer_);
    tapped_ =
        shellButton_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { onShellTapped(); });

    reward_ = engine::Sprite::create();
    reward_->setTouchable(false);
    rewardPicture_ = RewardImage::getRewardImage(rewardType_, rewardValue_);
    // The middle of the shell: a button 100 wide and 80 high gives (50, -40).
    rewardPicture_->setPosition(shellButton_->width() / 2.0f, -shellButton_->height() / 2.0f);
    reward_->addChild(rewardPicture_);
    addChild(reward_);
}

void SwapGameItem::onShellTapped() {
    // The locked pointer keeps the delegate alive until the call returns, even if the game lets go
    // of it meanwhile.
    const auto game = delegate_.lock();
    if (game && game->chestClicked) {
        game->chestClicked(*this);
    }
}

void SwapGameItem::canInteract(bool flag) {
    if (shellButton_) {
        shellButton_->setTouchable(flag);
    }
}

void SwapGameItem::animateSelectionAndShowReward() {
    if (revealed_ || !shellButton_) {
        return;
    }
    revealed_ = true;
    auto& juggler = GameServices::juggler();
    juggler.delayedCall(weak_from_this(), kChimeDelay,
                        [] { SoundPlayer::playEffect("positive_chime_long"); });

    reward_->setVisible(true);
    if (rewardType_ != GameConstants::CREDITS) {
        // The lift comes before the bounds are read, because the label hangs from the lifted
        // picture: a bottom edge at -10 puts the label's top at -5.
        rewardPicture_->setY(rewardPicture_->y() - kBadgeLift);
        auto label = engine::TextField::create(
            kLabelWidth, kLabelHeight, "x" + GameHelpers::AddCommas(static_cast<double>(rewardValue_)),
            std::string(GameConstants::FONT_CANDAL_SHADOW), kLabelFontSize, 0xFFFFFF);
        label->setAutoScale(true);
        const engine::Rectangle picture = rewardPicture_->bounds();
        label->setPosition(rewardPicture_->x() - kLabelWidth / 2.0f, picture.y + picture.height + kLabelGap);
        reward_->addChild(label);
    }
    // An earlier fade-out may have left the reward transparent, so it is made opaque before the
    // shell uncovers it.
    reward_->setAlpha(1.0f);
    liftShell();
    juggler.tween(reward_, kRewardFadeOutSeconds).delay(kRewardGoneDelay).fadeTo(0.0f);
}

void SwapGameItem::liftShell() {
    shellLayer_->setAlpha(1.0f);
    // The shell layer goes on top of the reward, so the shell hides the picture until it rises and
    // fades.
    setChildIndex(shellLayer_.get(), numChildren() - 1);
    auto& juggler = GameServices::juggler();
    juggler.tween(shellLayer_, kRiseSeconds).yBy(-kRise);
    // The fade waits 0.25 s and lasts 0.25 s, so it ends together with the 0.5 s rise, and only
    // then is the button removed.
    juggler.tween(shellLayer_, kShellFadeSeconds)
        .delay(kShellFadeDelay)
        .fadeTo(0.0f)
        .onComplete(weak_from_this(), [this] { removeShell(); });
}

void SwapGameItem::removeShell() {
    tapped_.cancel();
    if (shellButton_) {
        shellLayer_->removeChild(shellButton_, true);
        shellButton_.reset();
    }
}

void SwapGameItem::rewardFadeIn() {
    GameServices::juggler().tween(reward_, kRewardFadeInSeconds).fadeTo(1.0f);
}

void SwapGameItem::rewardFadeOut() {
    GameServices::juggler().tween(reward_, kRewardFadeOutSeconds).fadeTo(0.0f);
}

void SwapGameItem::destroy() {
    tapped_.cancel();
    delegate_.reset();
    auto& juggler = GameServices::juggler();
    // Pending calls and tweens go first, so that none runs on the parts released below.
    juggler.removeAllOf(weak_from_this());
    juggler.removeTweens(shellLayer_);
    juggler.removeTweens(reward_);
    if (shellButton_) {
        shellLayer_->removeChild(shellButton_, true);
        shellButton_.reset();
    }
    removeChild(reward_, true);
    rewardPicture_.reset();
    engine::Sprite::destroy();
}
