/*
 * Runs the daily bonus from the wheel's spin to the paid extras. The constructor builds the panel,
 * a hidden Close button and the wheel; the finished wheel calls dailyBonusReturned, which either
 * dismisses a refused spin or sends the prize flying to the balance bar. When that flight ends,
 * coinFlyAnimationComplete rolls the bar up, replaces the hint with the day and friend blocks,
 * launches their coins and reveals Close. gone_ stops these steps once the dialog is leaving, and
 * destroy ends the callbacks and flights before the data they use is dropped.
 */
#include "dialogs/DialogDailyCredits.h"

#include <algorithm>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "PowerupSelection/RewardImage.h"
#include "SlotMachine/BalanceManager.h"
#include "SlotMachineSingleton.h"
#include "UserInfo.h"
#include "engine/animation/BoundCallback.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "minigames/BonusWheel/BonusWheel.h"
#include "minigames/BonusWheel/WheelPiece.h"
#include "widgets/CoinFlyOut.h"

namespace {

constexpr std::size_t kMachineButtonColor = 4;
// The wheel with its pointer reaches this far right of the dialog's centre.
constexpr float kWheelRightEdge = 45.0f;
constexpr float kTitleWidth = 190.0f;
constexpr float kTitleHeight = 34.0f;
constexpr float kTitleBelowTop = 24.0f;
// The column keeps this much of the panel free on either side of it.
constexpr float kColumnMargin = 8.0f;
constexpr float kHintHeight = 120.0f;
constexpr float kHintY = -30.0f;
constexpr float kTextWidth = 180.0f;
constexpr float kFiguresWidth = 90.0f;
// In both bonus blocks the picture stands left of the column's centre and the figures start right
// of it.
constexpr float kPictureLeftOfColumn = 32.0f;
constexpr float kFiguresRightOfColumn = 8.0f;
constexpr float kCloseAboveBar = 28.0f;
// The rows of the two blocks, from the dialog's centre down.
constexpr float kDayTitleY = -104.0f;
constexpr float kDayPictureY = -70.0f;
constexpr float kFriendTitleY = -30.0f;
constexpr float kFriendPictureY = 4.0f;
constexpr float kFirstFigureAbovePicture = 8.0f;
constexpr float kSecondFigureBelowPicture = 8.0f;
constexpr float kMaxBelowPicture = 26.0f;
constexpr float kLoginBelowPicture = 40.0f;
// The wheel's rim keeps this far inside the panel's top edge.
constexpr float kWheelMargin = 6.0f;

}  // namespace

DialogDailyCredits::DialogDailyCredits(std::weak_ptr<BalanceManager> balanceManager,
                                       std::shared_ptr<DailyBonusInfo> dailyBonusInfo)
    : balanceManager_(std::move(balanceManager)),
      dailyBonusInfo_(std::move(dailyBonusInfo)),
      content_(engine::Sprite::create()),
      subLayerCoin_(engine::Sprite::create()),
      aboveCoinLayer_(engine::Sprite::create()) {
    setDialogPriority(kPriority);
    // The order of adding is the drawing order: coins pass over the panel and wheel, and the bonus
    // texts stay readable above the coins.
    addChild(content_);
    addChild(subLayerCoin_);
    addChild(aboveCoinLayer_);
    // Both upper layers ignore touches, so taps reach the wheel and Close in content_ beneath
    // them.
    subLayerCoin_->setTouchable(false);
    aboveCoinLayer_->setTouchable(false);
    buildBackground();
    buildTitle();
    buildClose();
    buildWheel();
    buildSpinHint();
}

// Defined here, where CoinFlyOut is a complete type, as destroying the unique pointers in flyOuts_
// requires.
DialogDailyCredits::~DialogDailyCredits() = default;

float DialogDailyCredits::columnX() const {
    // The column is centred between the wheel's right edge and the panel's. With the panel's edge
    // at 225, x is (45 + 225) / 2 = 135.
    const float backgroundRight = GameDisplayHelpers::ScreenSize().width / 2.0f - kBackgroundInset / 2.0f;
    return (kWheelRightEdge + backgroundRight) / 2.0f;
}

float DialogDailyCredits::columnWidth() const {
    const float backgroundRight = GameDisplayHelpers::ScreenSize().width / 2.0f - kBackgroundInset / 2.0f;
    // For the same edge at 225 the width is 225 - 45 - 16 = 164, the 16 being a margin of 8 on
    // either side.
    return backgroundRight - kWheelRightEdge - 2.0f * kColumnMargin;
}

void DialogDailyCredits::buildBackground() {
    const auto screen = GameDisplayHelpers::ScreenSize();
    auto background = engine::Image::create(Assets::GetTexture("dialog_bg_huge"));
    // It stops short of the bar at the bottom, so the coins are seen landing.
    background->setSize(screen.width - kBackgroundInset, screen.height - kBackgroundBelowTop - kBarRoom);
    // The image keeps its top-left pivot, so it is moved left by half its width to stand centred.
    background->setPosition(-background->width() / 2.0f, -screen.height / 2.0f + kBackgroundBelowTop);
    background->setTouchable(false);
    content_->addChild(background);
}

void DialogDailyCredits::buildTitle() {
    const auto screen = GameDisplayHelpers::ScreenSize();
    title_ =
        engine::TextField::create(std::min(kTitleWidth, columnWidth()), kTitleHeight, "Daily Bonus Spin!",
                                  std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE), 25, 0xFFFFFF);
    title_->setAutoScale(true);
    GameDisplayHelpers::SetPivotPointToCenter(*title_);
    title_->setPosition(columnX(), -screen.height / 2.0f + kTitleBelowTop);
    content_->addChild(title_);
    GameDisplayHelpers::animateLabel(title_, kTitleDelay);
}

void DialogDailyCredits::buildClose() {
    close_ = engine::Button::create(Assets::GetTexture("button_blank"), "Close");
    close_->setFontName(std::string(GameConstants::FONT_CANDAL_SHADOW_SMALL));
    close_->setFontSize(18);
    close_->setFontColor(0xFFFFFF);
    const auto& machine = SlotMachineSingleton::getInstance();
    // Without a chosen machine the button falls back to a fixed colour; at() throws if a machine
    // has fewer than five.
    close_->setColor(machine.machineId > 0 ? machine.machineColors().at(kMachineButtonColor)
                                           : GameConstants::COLOR_DARK_BLUE);
    GameDisplayHelpers::SetPivotPointToCenter(*close_);
    close_->setPosition(columnX(),
                        GameDisplayHelpers::ScreenSize().height / 2.0f - kBarRoom - kCloseAboveBar);
    // There is no way out before the spin has been paid.
    close_->setVisible(false);
    close_->setEnabled(false);
    content_->addChild(close_);
    closePressed_ =
        close_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { onCloseTapped(); });
}

void DialogDailyCredits::buildWheel() {
    const MinigameInfo offer(dailyBonusInfo_->gameId, dailyBonusInfo_->gameType,
                             dailyBonusInfo_->multiplierValue, dailyBonusInfo_->options);
    bonusWheel_ = BonusWheel::create(offer, true);
    bonusWheel_->dailyBonusInfo = dailyBonusInfo_;
    // Binding to alive_ keeps the wheel from calling into the dialog after destroy has invalidated
    // it.
    bonusWheel_->onGameCompleteCallback =
        engine::boundTo(alive_.token(), [this](const std::shared_ptr<Minigame>&) { dailyBonusReturned(); });
    bonusWheel_->setPosition(kWheelCentre.x, kWheelCentre.y);
    // Our wheel's rim would pass the panel's top from where it stands: it shrinks to fit.
    const float reach = -bonusWheel_->getBounds(bonusWheel_.get()).y;
    const float room =
        GameDisplayHelpers::ScreenSize().height / 2.0f + kWheelCentre.y - kBackgroundBelowTop - kWheelMargin;
    // The wheel is only ever shrunk. A reach of 150 with room for 135 gives a scale of 0.9; a
    // wheel that fits keeps its size.
    if (reach > room) {
        bonusWheel_->setScale(room / reach);
    }
    content_->addChild(bonusWheel_);
}

void DialogDailyCredits::buildSpinHint() {
    spinHint_ = engine::TextField::create(
        columnWidth(), kHintHeight,
        "Spin the wheel for\ntoday's prize!\n\nCome back every day\nfor a bigger bonus.",
        std::string(GameConstants::FONT_CANDAL_TINY), 14, 0x000000);
    spinHint_->setAutoScale(true);
    spinHint_->setTouchable(false);
    GameDisplayHelpers::SetPivotPointToCenter(*spinHint_);
    spinHint_->setPosition(columnX(), kHintY);
    content_->addChild(spinHint_);
}

std::int64_t DialogDailyCredits::friendBonus(const DailyBonusInfo& info) {
    // Friends above the maximum earn nothing and a negative count is treated as zero. With 12
    // friends, a maximum of 10 and 50 coins each, the bonus is 500.
    const std::int64_t friends = std::min<std::int64_t>(info.friendCount, info.friendMax);
    return info.coinsPerFriend * std::max<std::int64_t>(friends, 0);
}

void DialogDailyCredits::dailyBonusReturned() {
    // returned_ lets the wheel's result through once; a repeated callback would pay out the
    // animation again.
    if (gone_ || returned_) {
        return;
    }
    returned_ = true;
    if (!bonusWheel_->wasAccepted()) {
        // The server refused the spin and the player has read why: nothing was paid, so there is
        // nothing to show, and the offer waits on the server for the next visit.
        gone_ = true;
        dismissDialog(true);
        return;
    }
    const auto& piece = bonusWheel_->winningPiece();
    // If the wheel names no winning piece, the flight still runs as credits with an amount of 0,
    // because its end is what reveals Close.
    const std::string type = piece ? piece->rewardType() : std::string(GameConstants::CREDITS);
    flyItemsOut(type, piece ? piece->rewardValue() : 0, kPrizeOrigin, true);
}

void DialogDailyCredits::flyItemsOut(const std::string& rewardType, std::int64_t amount, engine::Point origin,
                                     bool wheelResults) {
    auto settings =
        wheelResults ? CoinFlyOutSettings::dailyWheelPrize(origin) : CoinFlyOutSettings::dailyBonus(origin);
    // Stays empty for the day and friend coins: only the wheel's flight may lead on to the next
    // step, or the blocks would be built again.
    std::function<void()> afterEnd;
    if (wheelResults) {
        settings.endAction = CoinFlyOutSettings::EndAction::none;  // the roll-up is the dialog's own
        afterEnd = [this] { coinFlyAnimationComplete(); };
        if (rewardType != GameConstants::CREDITS) {
            settings.peakScale = kPowerupPeakScale;
            // rewardType is captured by copy, since the picture function is called later than this
            // reference is sure to last.
            settings.picture = [rewardType] { return RewardImage::getRewardImage(rewardType); };
        }
    }
    auto flyOut = std::make_unique<CoinFlyOut>(std::weak_ptr<CoinTarget>(balanceManager_.lock()), settings);
    flyOut->fly(*subLayerCoin_, amount, std::move(afterEnd));
    // The flight is owned by the dialog, so it outlives this method and destroy can release it.
    flyOuts_.push_back(std::move(flyOut));
}

void DialogDailyCredits::coinFlyAnimationComplete() {
    if (gone_) {
        return;
    }
    if (const auto bar = balanceManager_.lock()) {
        bar->balanceRollUp();
    }
    // The hint fills the same part of the column as the two blocks, so it has to go before they
    // are added.
    if (spinHint_) {
        spinHint_->removeFromParent();
        spinHint_.reset();
    }
    showDayBonus();
    showFriendBonus();
    // This is the one place that enables Close, so a flight whose end is never reported would
    // leave the player without a way out.
    close_->setVisible(true);
    close_->setEnabled(true);
}

std::shared_ptr<engine::TextField> DialogDailyCredits::addText(const std::string& text, float size,
                                                               engine::Point at, bool centred) {
    const float width = centred ? kTextWidth : kFiguresWidth;
    auto label = engine::TextField::create(width, size * 1.5f, text,
                                           std::string(GameConstants::FONT_CANDAL_TINY), size, 0x000000);
    label->setAutoScale(true);
    label->setHorizontalAlign(centred ? engine::HorizontalAlign::Center : engine::HorizontalAlign::Left);
    // Centred text is placed by its middle, figures by their left edge, so numbers of different
    // length line up at the same x.
    label->setPivot(centred ? width / 2.0f : 0.0f, label->height() / 2.0f);
    label->setPosition(at.x, at.y);
    aboveCoinLayer_->addChild(label);
    // Kept for bonusTexts, which lists the labels in the order they were added.
    bonusLabels_.push_back(label);
    return label;
}

std::shared_ptr<engine::Sprite> DialogDailyCredits::addCreditsPicture(std::int64_t amount, engine::Point at) {
    auto picture = RewardImage::getRewardImage(GameConstants::CREDITS, amount);
    picture->setPosition(at.x, at.y);
    aboveCoinLayer_->addChild(picture);
    return picture;
}

void DialogDailyCredits::showDayBonus() {
    const DailyBonusInfo& info = *dailyBonusInfo_;
    const float column = columnX();
    // The same point serves as the picture's position and the origin of its coins, so they appear
    // to burst out of it.
    const engine::Point picture{column - kPictureLeftOfColumn, kDayPictureY};
    const float figuresX = column + kFiguresRightOfColumn;
    addText("Returning Day " + std::to_string(info.dayCount) + " Bonus", 14, {column, kDayTitleY}, true);
    addCreditsPicture(info.coinsToday, picture);
    addText(std::to_string(info.coinsTomorrow), 14, {figuresX, kDayPictureY - kFirstFigureAbovePicture},
            false);
    addText("Tomorrow", 12, {figuresX, kDayPictureY + kSecondFigureBelowPicture}, false);
    flyItemsOut(std::string(GameConstants::CREDITS), info.coinsToday, picture, false);
}

void DialogDailyCredits::showFriendBonus() {
    const DailyBonusInfo& info = *dailyBonusInfo_;
    // A maximum of zero means no friend bonus is offered, and the whole block is left out.
    if (info.friendMax == 0) {
        return;
    }
    const float column = columnX();
    const engine::Point at{column - kPictureLeftOfColumn, kFriendPictureY};
    const float figuresX = column + kFiguresRightOfColumn;
    const std::int64_t bonus = friendBonus(info);
    addText("Friend Bonus", 14, {column, kFriendTitleY}, true);
    auto picture = addCreditsPicture(bonus, at);
    // With no friends the credits picture is hidden and a large "0" takes its place.
    if (info.friendCount == 0) {
        picture->setVisible(false);
        auto zero = engine::TextField::create(
            60, 50, "0", std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE), 44, 0xFFFFFF);
        zero->setAutoScale(true);
        GameDisplayHelpers::SetPivotPointToCenter(*zero);
        zero->setPosition(at.x, at.y);
        aboveCoinLayer_->addChild(zero);
        bonusLabels_.push_back(zero);
    }
    // Shown once the cap is reached. For a maximum of 10 at 50 coins it reads "Max 500"; the cast
    // widens the product to 64 bits.
    if (info.friendMax <= info.friendCount) {
        addText("Max " + std::to_string(static_cast<std::int64_t>(info.friendMax) * info.coinsPerFriend), 10,
                {at.x, at.y + kMaxBelowPicture}, true);
    }
    // This is the real count, not the capped one: 12 friends with a maximum of 10 still reads "12
    // friends".
    addText(std::to_string(info.friendCount) + " friends", 14, {figuresX, at.y - kFirstFigureAbovePicture},
            false);
    addText(std::to_string(info.coinsPerFriend) + " per friend", 12,
            {figuresX, at.y + kSecondFigureBelowPicture}, false);
    if (!UserInfo::getInstance().facebookEnabled()) {
        addText("Login with Facebook for friends", 8, {column, at.y + kLoginBelowPicture}, true);
    }
    flyItemsOut(std::string(GameConstants::CREDITS), bonus, at, false);
}

std::vector<std::string> DialogDailyCredits::bonusTexts() const {
    std::vector<std::string> texts;
    for (const auto& label : bonusLabels_) {
        texts.push_back(label->text());
    }
    return texts;
}

void DialogDailyCredits::onCloseTapped() {
    if (gone_ || isClosing()) {
        return;
    }
    // Marks the dialog as leaving before the roll-up, so a flight ending meanwhile does not add
    // the blocks.
    gone_ = true;
    if (const auto bar = balanceManager_.lock()) {
        bar->balanceRollUp();
    }
    dismissDialog(true);
}

void DialogDailyCredits::destroy() {
    gone_ = true;
    // Comes ahead of the wheel's own destroy, so a completion reported during that teardown no
    // longer reaches this dialog.
    alive_.invalidate();
    closePressed_.cancel();
    // Flights are released while the coin layer and the bar still exist, and only then deleted.
    for (const auto& flyOut : flyOuts_) {
        flyOut->release();
    }
    flyOuts_.clear();
    balanceManager_.reset();
    // The bonus blocks dereference this pointer unchecked; gone_, set above, keeps
    // coinFlyAnimationComplete from reaching them.
    dailyBonusInfo_.reset();
    if (close_) {
        close_->removeFromParent();
        close_.reset();
    }
    if (bonusWheel_) {
        bonusWheel_->destroy();
        bonusWheel_.reset();
    }
    bonusLabels_.clear();
    title_.reset();
    spinHint_.reset();
    ModalDialog::destroy();
}
