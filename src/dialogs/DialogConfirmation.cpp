/*
 * Asks the player to choose between logging in with Facebook and going on without it. Both init
 * methods go through fill, which lays out the panel and adds one or two buttons by addChoice. A
 * press runs choose, which reports the choice to the delegate and then dismisses the dialog.
 */
#include "dialogs/DialogConfirmation.h"

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "dialogs/DialogConfirmationDelegate.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"

void DialogConfirmation::initForLoginConfirmation() {
    fill(true, "guest");
}

void DialogConfirmation::initWithFacebookFeatureList(bool shouldShowLoginButton) {
    fill(shouldShowLoginButton, shouldShowLoginButton ? "Decline" : "Continue");
}

void DialogConfirmation::fill(bool withLoginButton, const std::string& otherCaption) {
    // buttons_ doubles as the mark that the content exists, so a second init call leaves the first
    // layout and captions in place. Without a base layer there is nothing to fill.
    if (!buttons_.empty() || !baseLayer()) {
        return;  // filled once
    }
    auto background = engine::Image::create(Assets::GetTexture("dialog_bg_wide"));
    GameDisplayHelpers::SetPivotPointToCenter(*background);
    addChild(background);
    const float width = background->width();
    const float height = background->height();

    auto title = engine::TextField::create(width - 40.0f, 30, "Are you sure?",
                                           std::string(GameConstants::FONT_CANDAL_SHADOW), 22,
                                           GameConstants::COLOR_FACEBOOK_BLUE);
    title->setAutoScale(true);
    GameDisplayHelpers::SetPivotPointToCenter(*title);
    title->setY(-height / 2.0f + 25.0f);
    addChild(title);

    auto features = engine::TextField::create(width - 60.0f, height / 2.0f, kFeatureText,
                                              std::string(GameConstants::FONT_HELVETICA), 14, 0x000000);
    features->setAutoScale(true);
    GameDisplayHelpers::SetPivotPointToCenter(*features);
    features->setY(-height / 20.0f);
    addChild(features);

    const float buttonsY = height / 2.0f - 35.0f;
    if (withLoginButton) {
        // Two buttons sit a quarter of the width to either side of the centre: at -100 and 100 for
        // a panel 400 wide.
        addChoice("facebook", GameConstants::COLOR_FACEBOOK_BLUE, {-width / 4.0f, buttonsY}, true);
        addChoice(otherCaption, GameConstants::COLOR_GREY_LIGHT, {width / 4.0f, buttonsY}, false);
    } else {
        addChoice(otherCaption, GameConstants::COLOR_GREY_LIGHT, {0.0f, buttonsY}, false);
    }
}

void DialogConfirmation::addChoice(const std::string& caption, std::uint32_t color, engine::Point place,
                                   bool useFacebook) {
    auto button = engine::Button::create(Assets::GetTexture("button_blank_wide"), caption);
    button->setFontName(std::string(GameConstants::FONT_CANDAL_SHADOW_SMALL));
    button->setFontSize(16);
    button->setFontColor(GameConstants::COLOR_PLATINUM);
    button->setColor(color);
    GameDisplayHelpers::SetPivotPointToCenter(*button);
    button->setPosition(place.x, place.y);
    addChild(button);
    // The subscription is kept in presses_, which lets choose silence both buttons together.
    presses_.push_back(button->addEventListener(
        engine::Event::TRIGGERED, [this, useFacebook](engine::Event&) { choose(useFacebook); }));
    buttons_.push_back(std::move(button));
}

void DialogConfirmation::choose(bool useFacebook) {
    // Keeps the dialog alive while the delegate runs, as its handler may drop the last reference.
    const auto self = shared_from_this();
    // Cleared before the delegate is told, so a tap on the other button during its handler is not
    // heard.
    presses_.clear();  // one choice per dialog
    // A missing delegate, or one of another type, casts to null; the dialog then closes without
    // reporting.
    const auto owner = std::dynamic_pointer_cast<DialogConfirmationDelegate>(delegate());
    if (owner && owner->confirmReturnChooseFacebook) {
        owner->confirmReturnChooseFacebook(useFacebook);
    }
    dismissDialog(true);
}

void DialogConfirmation::destroy() {
    presses_.clear();
    buttons_.clear();
    // Lets go of the delegate, so nothing can be reported through a destroyed dialog.
    setDelegate({});
    ModalDialog::destroy();
}
