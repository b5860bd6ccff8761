/*
 * Runs one collect from request to reward. The end of the opening animation triggers collect,
 * which asks the balance bar for the credits; the answer comes back through showReward, which
 * swaps the loading title for the amount and starts the coins. gone_ is set on closing and in
 * destroy, and the entry points test it first, so late replies and taps change nothing. steps_
 * holds the bar, the dots and the flight, while countdown_ bounds the repeating text update.
 */
#include "dialogs/DialogCollectCredits.h"

#include <string>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "SlotMachine/BalanceManager.h"
#include "SlotMachineSingleton.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"

namespace {

constexpr float kLoadingShift = 50.0f;
constexpr float kRewardTitleY = -80.0f;
constexpr std::size_t kMachineButtonColor = 4;

}  // namespace

DialogCollectCredits::DialogCollectCredits(std::weak_ptr<BalanceManager> balanceManager,
                                           std::optional<engine::Point> position, bool isLimitedTime)
    : steps_(std::move(balanceManager), CoinFlyOutSettings::collectCredits(), kDotSeconds),
      isLimitedTime_(isLimitedTime),
      content_(engine::Sprite::create()) {
    // Only content_ is moved, not the dialog itself. Without a position it lands at x -110, y 0.
    const engine::Point at = position.value_or(engine::Point{kDefaultX, 0.0f});
    content_->setPosition(at.x, at.y);
    addChild(content_);
    build();
    // The request waits for the slide to end, so a reply cannot change the texts while the dialog
    // is still moving in.
    onOpenAnimationComplete = [this] { collect(); };
}

void DialogCollectCredits::build() {
    auto background = engine::Image::create(Assets::GetTexture("dialog_bg_square"));
    GameDisplayHelpers::SetPivotPointToCenter(*background);
    content_->addChild(background);
    const float width = background->width();
    const float height = background->height();

    title_ = engine::TextField::create(width - 40.0f, 40.0f, "",
                                       std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE), 28, 0xFFFFFF);
    title_->setAutoScale(true);
    GameDisplayHelpers::SetPivotPointToCenter(*title_);
    content_->addChild(title_);

    description_ = engine::TextField::create(width - 50.0f, 100.0f, "",
                                             std::string(GameConstants::FONT_HELVETICA), 14, 0x000000);
    description_->setAutoScale(true);
    GameDisplayHelpers::SetPivotPointToCenter(*description_);
    description_->setY(10.0f);
    content_->addChild(description_);

    close_ = engine::Button::create(Assets::GetTexture("button_blank"), "Close");
    close_->setFontName(std::string(GameConstants::FONT_CANDAL_SHADOW_SMALL));
    close_->setFontSize(18);
    close_->setFontColor(0xFFFFFF);
    close_->setColor(closeColor());
    GameDisplayHelpers::SetPivotPointToCenter(*close_);
    // Pivots and the content origin are centred, so the button's lower edge ends 12 above the
    // panel's. With a panel 200 high and a button 40 high, y is 100 - 20 - 12 = 68.
    close_->setY(height / 2.0f - close_->height() / 2.0f - 12.0f);
    content_->addChild(close_);
    closePressed_ =
        close_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { onCloseTapped(); });
}

std::uint32_t DialogCollectCredits::closeColor() {
    const auto& machine = SlotMachineSingleton::getInstance();
    // An id of 0 or less means no machine is chosen, and the fixed blue is used. Otherwise at()
    // throws if the machine has fewer than five colours.
    if (machine.machineId > 0) {
        return machine.machineColors().at(kMachineButtonColor);
    }
    return GameConstants::COLOR_DARK_BLUE;
}

void DialogCollectCredits::startLoading() {
    if (gone_) {
        return;
    }
    // Left-aligned and moved right, so the dots grow away from the word.
    title_->setHorizontalAlign(engine::HorizontalAlign::Left);
    title_->setX(kLoadingShift);
    steps_.startDots(title_);
}

void DialogCollectCredits::collect() {
    // The local shared pointer keeps the bar alive through the call; an expired bar means no
    // request is sent.
    const auto bar = steps_.bar();
    if (gone_ || !bar) {
        return;
    }
    if (isLimitedTime_) {
        bar->collectBonus();
    } else {
        bar->collectCredits();
    }
}

void DialogCollectCredits::showReward(std::int64_t amount) {
    if (gone_) {
        return;  // the reply of a request sent before the player closed the dialog
    }
    // The dots have to stop before the title is rewritten, or their next tick would replace the
    // amount.
    steps_.stopDots();
    title_->setHorizontalAlign(engine::HorizontalAlign::Center);
    title_->setX(0.0f);
    title_->setY(kRewardTitleY);
    // Nothing given means the bonus was taken already, in either mode.
    title_->setText(amount > 0 ? GameHelpers::AddCommas(static_cast<double>(amount)) + " Credits!"
                               : std::string("Already Redeemed"));
    if (isLimitedTime_) {
        description_->setText("Keep checking back for special bonuses!");
    } else {
        // The first tick is made by hand, so the text does not stay empty for the first 0.25
        // seconds.
        tickCountdown();
        GameServices::juggler().repeatingCall(countdown_.token(), kCountdownSeconds,
                                              [this] { tickCountdown(); });
    }
    steps_.fly(*content_, amount);
}

void DialogCollectCredits::tickCountdown() {
    // The remaining time is read anew on each tick instead of being counted down here, so a late
    // tick adds no drift.
    const std::int64_t seconds = UserInfo::getInstance().secondsUntilNextCreditBonus();
    if (seconds <= 0) {
        countdown_.invalidate();
        description_->setText("Ready! Close this dialog\nand collect!");
        return;
    }
    description_->setText("Come back in " + GameHelpers::getTimeStringFromSeconds(seconds) + "\n for more.");
}

void DialogCollectCredits::onCloseTapped() {
    if (gone_ || isClosing()) {
        return;
    }
    // Keeps the dialog alive to the end of the method, even if a call below makes its owner let go
    // of it.
    const auto self = shared_from_this();
    steps_.close();
    gone_ = true;
    countdown_.invalidate();
    dismissDialog(true);
}

void DialogCollectCredits::destroy() {
    // Set before anything is released, because the title and description are null from here on and
    // showReward would otherwise use them.
    gone_ = true;
    closePressed_.cancel();
    steps_.release();
    countdown_.invalidate();
    if (close_) {
        close_->removeFromParent();
        close_.reset();
    }
    title_.reset();
    description_.reset();
    ModalDialog::destroy();
}
