/*
 * Offers the bet per line and the number of lines as two buttons that step through their values on
 * each tap. A tap runs through the button's listener to an adjust method, which updates the choice
 * and its label, reports the new value to the owner if it still exists, and plays the press sound.
 * The bets are read from the owner once, in the constructor, so a later change of its list has no
 * effect here. The listeners capture this object directly, which is why destroy() must cancel
 * them.
 */
#include "SlotMachine/BetManager.h"

#include <algorithm>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "SlotMachine/ISlotMachine.h"
#include "SlotMachineSingleton.h"
#include "SoundPlayer.h"
#include "common/GameServices.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/runtime/Log.h"
#include "engine/text/TextField.h"

namespace {

constexpr const char* kLogPrefix = "BetManager";
constexpr const char* kPressSound = "button_press_large";
constexpr float kCaptionSize = 18.0f;
constexpr float kValueBox = 30.0f;
constexpr float kLinesX = 89.0f;
// Index into the open machine's colours; both buttons take this tint.
constexpr std::size_t kColorIndex = 1;
constexpr float kMessageX = 62.0f;
constexpr float kMessageWidth = 125.0f;
constexpr float kMessageHeight = 25.0f;
const engine::Rectangle kMessageBoxCentre{10.0f, 10.0f, 2.0f, 2.0f};

// Keeps the positive bets in the order received, so the steps of the bet button follow the
// server's order.
std::vector<std::int64_t> positiveBets(const std::vector<std::int64_t>& bets) {
    std::vector<std::int64_t> positive;
    std::ranges::copy_if(bets, std::back_inserter(positive), [](std::int64_t bet) { return bet > 0; });
    if (positive.size() != bets.size()) {
        engine::Log::warning(kLogPrefix, "Bets of 0 or less are not offered");
    }
    return positive;
}

std::shared_ptr<engine::TextField> messageLine(const char* text, float y) {
    auto line = engine::TextField::create(kMessageWidth, kMessageHeight, text,
                                          std::string(GameConstants::FONT_CANDAL_TINY), 8.0f, 0x000000);
    GameDisplayHelpers::SetPivotPointToCenter(*line);
    line->setPosition(0.0f, y);
    return line;
}

}  // namespace

// Applies the same test as positiveBets(), so a list that passes here leaves at least one option
// to select.
std::optional<std::string> BetManager::refusalFor(const std::vector<std::int64_t>& betAmounts) {
    if (std::ranges::none_of(betAmounts, [](std::int64_t bet) { return bet > 0; })) {
        return "The machine allows no bet";
    }
    return std::nullopt;
}

BetManager::BetManager(std::weak_ptr<ISlotMachine> owner) : slotMachine(std::move(owner)) {
    if (const auto machine = slotMachine.lock()) {
        betOptions_ = positiveBets(machine->betAmounts());
    }
    // Play starts on the last bet listed. The empty case is split off because size() - 1 on an
    // unsigned zero would wrap to a huge index.
    selectedBetOptionIndex_ = betOptions_.empty() ? 0 : betOptions_.size() - 1;
    betButton_ = makeButton("Bet", 0.0f, 8.0f, 11.0f, betLabel_);
    linesButton_ = makeButton("Lines", kLinesX, 6.0f, 8.0f, linesLabel_);
    betTapped_ =
        betButton_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { adjustBetAmount(); });
    linesTapped_ = linesButton_->addEventListener(engine::Event::TRIGGERED,
                                                  [this](engine::Event&) { adjustLineAmount(); });
    betLabel_->setText(std::to_string(betAmount()));
    linesLabel_->setText(std::to_string(lineAmount_));
}

// Builds one button with its caption on the left and a separate value field on the right. The
// field is handed back through the reference and stays empty until the constructor sets its text.
std::shared_ptr<engine::Button> BetManager::makeButton(const char* caption, float x, float captionInset,
                                                       float valueInset,
                                                       std::shared_ptr<engine::TextField>& value) {
    auto button = engine::Button::create(Assets::GetTexture("button_blank"), caption);
    button->setColor(SlotMachineSingleton::getInstance().machineColors()[kColorIndex]);
    button->setFontName(std::string(GameConstants::FONT_CANDAL_SHADOW_SMALL));
    button->setFontSize(kCaptionSize);
    button->setFontColor(GameConstants::COLOR_PLATINUM);
    button->setTextAlign(engine::HorizontalAlign::Left, engine::VerticalAlign::Center);
    const float width = button->width();
    const float height = button->height();
    button->setTextBounds(engine::Rectangle{captionInset, -1.5f, width - 4.0f, height});
    button->setX(x);

    value = engine::TextField::create(kValueBox, kValueBox, "",
                                      std::string(GameConstants::FONT_CANDAL_SHADOW_SMALL), kCaptionSize,
                                      GameConstants::COLOR_PLATINUM);
    value->setHorizontalAlign(engine::HorizontalAlign::Right);
    value->setAutoScale(true);
    // The field lies over the button, so it must not take the tap meant for the button.
    value->setTouchable(false);
    // Puts the field's right edge valueInset short of the button's right edge, and its middle 2
    // above the button's middle. With a width of 80 and an inset of 11, x is 39 and the box ends
    // at 69.
    value->setPosition(width - valueInset - kValueBox, height / 2.0f - 2.0f - kValueBox / 2.0f);
    button->addChild(value);
    addChild(button);
    return button;
}

std::int64_t BetManager::betAmount() const {
    return betOptions_.empty() ? 0 : betOptions_[selectedBetOptionIndex_];
}

// The flag stops the adjust methods even when they are called directly, while the disabled buttons
// show the lock to the player.
void BetManager::setBetsLocked(bool locked) {
    betsLocked = locked;
    betButton_->setEnabled(!locked);
    linesButton_->setEnabled(!locked);
}

void BetManager::adjustBetAmount() {
    if (betsLocked || betOptions_.empty()) {
        return;
    }
    // With three bets the index runs 2, 0, 1, 2: as the last one is selected at the start, the
    // first tap goes to the first bet listed.
    selectedBetOptionIndex_ = (selectedBetOptionIndex_ + 1) % betOptions_.size();
    // A single option wraps onto itself, so the player gets an explanation in place of a new
    // value. The owner is still told the unchanged bet and the sound still plays.
    if (betOptions_.size() == 1) {
        showUnlockMessage();
    }
    const auto bet = betAmount();
    betLabel_->setText(std::to_string(bet));
    if (const auto machine = slotMachine.lock()) {
        machine->betAmountChanged(bet);
    }
    SoundPlayer::playEffect(kPressSound);
}

void BetManager::adjustLineAmount() {
    if (betsLocked) {
        return;
    }
    // Keeps the count within 1 to 9: 8 gives 8 % 9 + 1 = 9, and 9 gives 0 + 1 = 1.
    lineAmount_ = lineAmount_ % kMaxLines + 1;
    linesLabel_->setText(std::to_string(lineAmount_));
    if (const auto machine = slotMachine.lock()) {
        machine->betLineCountChanged(lineAmount_);
    }
    SoundPlayer::playEffect(kPressSound);
}

// Adds a note that fades in while it rises for 0.5 s, stays for 2 s, fades out for 0.5 s and then
// removes itself. Each call builds its own note, so quick taps can have several on screen at once.
void BetManager::showUnlockMessage() {
    auto message = engine::Sprite::create();
    message->setPosition(kMessageX, 0.0f);
    message->setAlpha(0.0f);
    auto box = GameDisplayHelpers::slicedPicture("scale_white_rounded_20", kMessageBoxCentre);
    box->setPivot(box->width() / 2.0f, 0.0f);
    box->setWidth(kMessageWidth);
    box->setHeight(kMessageHeight);
    message->addChild(box);
    message->addChild(messageLine("Bet amount increases on", 8.0f));
    message->addChild(messageLine("higher floors", 18.0f));
    addChild(message);

    auto& juggler = GameServices::juggler();
    // The callbacks hold the note weakly, so that they do not keep it alive themselves.
    const std::weak_ptr<engine::Sprite> shown = message;
    juggler.tween(message, kMessageFadeSeconds).fadeTo(1.0f).yTo(kMessageRise).onComplete(message, [shown] {
        GameServices::juggler()
            .tween(shown.lock(), kMessageFadeSeconds)
            .fadeTo(0.0f)
            .delay(kMessageShownSeconds)
            .onComplete(shown, [shown] {
                if (const auto message = shown.lock()) {
                    message->removeFromParent(true);
                }
            });
    });
}

void BetManager::destroy() {
    betTapped_.cancel();
    linesTapped_.cancel();
    // The children include notes that are still fading as well as the buttons. Their tweens are
    // removed while the child list can still be walked, before the base teardown.
    for (const auto& child : children()) {
        GameServices::juggler().removeTweens(child);
    }
    engine::Sprite::destroy();
    betButton_.reset();
    linesButton_.reset();
    betLabel_.reset();
    linesLabel_.reset();
    slotMachine.reset();
}
