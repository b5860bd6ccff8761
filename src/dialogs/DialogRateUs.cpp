/*
 * Builds the rating prompt with the picture's centre as its origin and carries it from the offer
 * to a thank-you or to closing. A press on the rate button leads through the server's reply to a
 * delayed thank-you, while a refusal or a failed request leads straight to closeDialog(). The rate
 * button's visibility tells whether the request was already sent. closeDialog() and destroy() both
 * set closed_ and invalidate openLife_, so whichever comes first stops the pending work.
 */
#include "dialogs/DialogRateUs.h"

#include <string>

#include "Assets.h"
#include "Database.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "SlotMachine/BalanceManager.h"
#include "common/GameServices.h"
#include "dialogs/DialogParts.h"
#include "engine/animation/Juggler.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/runtime/LinkOpener.h"
#include "engine/runtime/Log.h"
#include "engine/text/TextField.h"
#include "social/QMReview.h"

namespace {

constexpr std::string_view kLogPrefix = "DialogRateUs";
constexpr const char* kTitle = "Rate us 5 stars!";
// A share of the picture's height, measured upwards from the middle: a picture 200 high puts the
// title at y -74.
constexpr float kTitleFromCentre = 0.37f;
// The pile's middle, and how far a coin may lie from it.
constexpr float kPileX = -90.0f;
constexpr float kPileY = -5.0f;
// Offsets go both ways from the middle, so coin centres fall between x -150 and -30 and between y
// -35 and 25.
constexpr int kPileSpreadX = 60;
constexpr int kPileSpreadY = 30;
constexpr float kTextX = 85.0f;
constexpr float kTextWidth = 170.0f;
constexpr float kButtonY = 55.0f;
constexpr float kCornerInset = 8.0f;

std::string credits() {
    return std::to_string(DialogRateUs::kCreditsToGive);
}

}  // namespace

DialogRateUs::DialogRateUs(std::weak_ptr<BalanceManager> balanceManager)
    : balanceManager_(std::move(balanceManager)) {
    setModalBackgroundOpacity(kBackgroundOpacity);
    build();
}

void DialogRateUs::build() {
    auto background = engine::Image::create(Assets::GetTexture("dialog_bg_wide"));
    GameDisplayHelpers::SetPivotPointToCenter(*background);
    addChild(background);
    const float width = background->width();
    const float height = background->height();

    auto title = DialogParts::centredText(width - 80.0f, 40.0f, kTitle, GameConstants::FONT_CANDAL_SHADOW, 22,
                                          GameConstants::COLOR_FACEBOOK_BLUE);
    title->setY(-height * kTitleFromCentre);  // in the picture's header band
    addChild(title);

    addCoinPile();
    offer_ =
        DialogParts::centredText(kTextWidth, 70.0f, "Leave us a rating\nand get " + credits() + " credits!",
                                 GameConstants::FONT_CANDAL_SHADOW, 16, GameConstants::COLOR_FACEBOOK_BLUE);
    offer_->setPosition(kTextX, -5.0f);
    addChild(offer_);
    addButtons(width, height);
}

void DialogRateUs::addCoinPile() {
    coins_ = engine::Sprite::create();
    coins_->setPosition(kPileX, kPileY);
    coins_->setTouchable(false);
    const auto coin = Assets::GetTexture("icon_coin");
    for (int i = 0; i < kCoinCount; ++i) {
        auto image = engine::Image::create(coin);
        GameDisplayHelpers::SetPivotPointToCenter(*image);
        image->setPosition(static_cast<float>(GameHelpers::RandomBetween(-kPileSpreadX, kPileSpreadX)),
                           static_cast<float>(GameHelpers::RandomBetween(-kPileSpreadY, kPileSpreadY)));
        coins_->addChild(image);
    }
    addChild(coins_);

    // Added after the pile, so both labels draw over the coins. With the pile at y -5 they sit at
    // y -21 and 9.
    auto reward = DialogParts::centredText(140.0f, 26.0f, "Reward:", GameConstants::FONT_CANDAL_SHADOW_STROKE,
                                           20, GameConstants::COLOR_PLATINUM);
    reward->setPosition(kPileX, kPileY - 16.0f);
    reward->setTouchable(false);
    addChild(reward);
    auto amount =
        DialogParts::centredText(150.0f, 30.0f, credits() + " Credits",
                                 GameConstants::FONT_CANDAL_SHADOW_STROKE, 24, GameConstants::COLOR_PLATINUM);
    amount->setPosition(kPileX, kPileY + 14.0f);
    amount->setTouchable(false);
    addChild(amount);
}

void DialogRateUs::addButtons(float width, float height) {
    rate_ = DialogParts::button("Rate It!", GameConstants::COLOR_FACEBOOK_BLUE);
    rate_->setPosition(kTextX, kButtonY);
    addChild(rate_);
    ratePressed_ =
        rate_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { submitRating(); });

    thanksClose_ = DialogParts::button("Close", GameConstants::COLOR_FACEBOOK_BLUE);
    thanksClose_->setPosition(kTextX, kButtonY);
    // Shares the rate button's position, so only one of the two may be visible; submitRating()
    // hides the other long before showThanks() shows this one.
    thanksClose_->setVisible(false);
    addChild(thanksClose_);
    thanksClosePressed_ =
        thanksClose_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { closeDialog(); });

    corner_ = engine::Button::create(Assets::GetTexture("button_close"));
    GameDisplayHelpers::SetPivotPointToCenter(*corner_);
    // The pivot is the button's centre, so half its size comes off besides the inset: for a
    // picture 400 wide and a button 30 wide, x is 200 - 8 - 15 = 177.
    corner_->setPosition(width / 2.0f - kCornerInset - corner_->width() / 2.0f,
                         -height / 2.0f + kCornerInset + corner_->height() / 2.0f);
    addChild(corner_);
    cornerPressed_ =
        corner_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { closeDialog(); });
}

void DialogRateUs::submitRating() {
    // A hidden rate button means the request is already out; a null one means destroy() has run.
    if (closed_ || !rate_ || !rate_->visible()) {
        return;
    }
    rate_->setVisible(false);
    Database::collectRateReward(
        openLife_.token(), [this](bool creditsGiven, std::int64_t) { onRateReply(creditsGiven); },
        [this](const DatabaseError& error) {
            engine::Log::debug(kLogPrefix,
                               "the rating reward failed with code " + std::to_string(error.errorID));
            closeDialog();
        });
}

void DialogRateUs::onRateReply(bool creditsGiven) {
    // Marked before the branch, because with credits given the dialog stays open for the
    // thank-you, and the steps of destroy() below do not mark it.
    QMReview::setReviewDone();
    if (!creditsGiven) {
        closeDialog();
        return;
    }
    const std::string link = GameHelpers::getReviewLink();
    if (link.empty() || !GameServices::links().open(link)) {
        // Only logged: the credits are already given, so the thank-you still follows.
        engine::Log::error(kLogPrefix, "the store page could not be opened");
    }
    GameServices::juggler().delayedCall(openLife_.token(), kThankYouDelay, [this] { showThanks(); });
}

void DialogRateUs::showThanks() {
    const auto bar = balanceManager_.lock();
    if (!bar) {
        return;  // the developer's test dialog: the corner button is the way out
    }
    bar->balanceRollUp();
    // destroy() ends openLife_ before it drops the button and the text, so both exist when the
    // delayed call gets here.
    thanksClose_->setVisible(true);
    offer_->setText("Thank you!\nYou got " + credits() + " credits!");
}

void DialogRateUs::closeDialog() {
    if (closed_) {
        return;
    }
    const auto self = shared_from_this();  // the completion may release the dialog
    // Set before the completion runs, so a call back into closeDialog() from there returns at
    // once.
    closed_ = true;
    openLife_.invalidate();
    QMReview::setReviewDone();
    // Moved into a local, so clearing completionBlock, here or in a destroy() called by the
    // completion, cannot delete the function while it runs.
    if (const auto completion = std::move(completionBlock)) {
        completionBlock = nullptr;
        completion();
    }
    if (const auto bar = balanceManager_.lock()) {
        bar->balanceRollUp();
    }
    balanceManager_.reset();
    dismissDialog(true);
}

void DialogRateUs::destroy() {
    closed_ = true;
    openLife_.invalidate();
    balanceManager_.reset();
    completionBlock = nullptr;
    ratePressed_.cancel();
    thanksClosePressed_.cancel();
    cornerPressed_.cancel();
    // Pointers to the members, so that reset() empties the members themselves; a second destroy()
    // finds them null and skips them.
    for (auto* button : {&rate_, &thanksClose_, &corner_}) {
        if (*button) {
            (*button)->removeFromParent();
            button->reset();
        }
    }
    offer_.reset();
    coins_.reset();
    ModalDialog::destroy();
}
