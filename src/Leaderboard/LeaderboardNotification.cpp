/*
 * Builds a card around its own origin, with title, body and button label chosen by the type. A tap
 * reaches `onHit`, which closes the card to further taps and then runs the answer stored in
 * `slotMachine`. The owner sets that answer after construction and can call `beginClosing` itself
 * when it takes the card away. `destroy` cuts both the answer and the button's subscription before
 * the base class cleans up.
 */
#include "Leaderboard/LeaderboardNotification.h"

#include "Assets.h"
#include "GameConstants.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"

namespace {

constexpr float kPictureScale = 0.7f;
constexpr float kTitleAbove = 58.0f;
constexpr float kTitleHeight = 40.0f;
constexpr float kBodyBelowTitle = 20.0f;
constexpr float kBodyHeight = 80.0f;

}  // namespace

LeaderboardNotification::LeaderboardNotification(const std::string& type)
    : tourneyOver_(type == NOTIFICATION_TOURNEY_OVER) {
    auto picture = engine::Image::create(Assets::GetTexture("dialog_bg_square"));
    picture->setScale(kPictureScale);
    const float width = picture->width();
    // Half the size up and left puts the picture's middle at the origin, so whoever positions the
    // card positions its middle.
    picture->setPosition(-width / 2.0f, -picture->height() / 2.0f);
    addChild(picture);

    title_ = engine::TextField::create(
        width - 10, kTitleHeight, tourneyOver_ ? "Tourney Over!" : "Still Here?",
        std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE_NORMAL), 18, GameConstants::COLOR_PLATINUM);
    // The title box is centred 58 above the middle: 40 high, it spans y -78 to -38.
    title_->setPosition(-(width - 10) / 2.0f, -kTitleAbove - kTitleHeight / 2.0f);
    addChild(title_);

    const std::string body = tourneyOver_
                                 ? "Head to the tower in a few minutes to see your results and collect any "
                                   "winnings.\n\nA new tourney starts now!"
                                 : "Click below to refresh the leaderboard.";
    auto bodyText =
        engine::TextField::create(width - 25, kBodyHeight, body, std::string(GameConstants::FONT_HELVETICA),
                                  10, GameConstants::COLOR_GREY);
    bodyText->setVerticalAlign(engine::VerticalAlign::Top);
    bodyText->setAutoScale(true);
    // Gives -38, the lower edge of the title box. The body then reaches down to 42, and the
    // button's middle sits on that edge.
    const float bodyTop = -kTitleAbove + kBodyBelowTitle;
    bodyText->setPosition(-(width - 25) / 2.0f, bodyTop);
    addChild(bodyText);

    button_ = engine::Button::create(Assets::GetTexture("button_blank"), tourneyOver_ ? "Next!" : "Update");
    button_->setColor(GameConstants::COLOR_FACEBOOK_BLUE);
    button_->setFontName(std::string(GameConstants::FONT_CANDAL_SHADOW_SMALL));
    button_->setFontColor(GameConstants::COLOR_PLATINUM);
    button_->setPivot(button_->width() / 2.0f, button_->height() / 2.0f);
    button_->setPosition(0, bodyTop + kBodyHeight);
    addChild(button_);
    tapped_ = button_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { onHit(); });
}

void LeaderboardNotification::onHit() {
    // Without an answer the card is not closed, so one set later still gets its tap.
    if (closing_ || !slotMachine) {
        return;
    }
    // One answer per notice: a second tap would send a second refresh and a second rebuild.
    beginClosing();
    // Calls a copy, because the answer may lead to `destroy`, which clears `slotMachine` while the
    // function is still running.
    const auto answer = slotMachine;
    answer();
}

void LeaderboardNotification::beginClosing() {
    closing_ = true;
    setTouchable(false);
}

std::string LeaderboardNotification::titleText() const {
    return title_ ? title_->text() : std::string();
}

void LeaderboardNotification::destroy() {
    slotMachine = nullptr;
    tapped_ = {};
    Sprite::destroy();
}
