/*
 * The constructor measures the background picture and places the message and button as fractions
 * of its size, around the centre of the content layer. A press then goes through
 * onButtonTriggered, which closes first and acts second, so a subclass's action runs on a dialog
 * that is already closing.
 */
#include "dialogs/MessageDialog.h"

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"

namespace {

constexpr float kMessageMargin = 80.0f;

}  // namespace

MessageDialog::MessageDialog(const Content& content) {
    auto background = engine::Image::create(Assets::GetTexture("dialog_bg_wide"));
    GameDisplayHelpers::SetPivotPointToCenter(*background);
    addChild(background);
    const float width = background->width();
    const float height = background->height();

    // The message fills the upper part, the button sits in the lower.
    message_ = engine::TextField::create(width - kMessageMargin, height / 2.0f, content.message,
                                         std::string(content.messageFont), 14, 0x000000);
    message_->setAutoScale(true);
    GameDisplayHelpers::SetPivotPointToCenter(*message_);
    // For a picture 240 high the text box is 120 high and centred at -40, so it spans -100 to 20;
    // the button's centre at 60 then lies below it.
    message_->setY(-height / 6.0f);
    addChild(message_);

    button_ = engine::Button::create(Assets::GetTexture(content.buttonPicture), content.caption);
    button_->setFontName(std::string(GameConstants::FONT_CANDAL_SHADOW_SMALL));
    button_->setFontColor(GameConstants::COLOR_PLATINUM);
    // Without a colour the button keeps the one it was created with.
    if (content.buttonColor) {
        button_->setColor(*content.buttonColor);
    }
    GameDisplayHelpers::SetPivotPointToCenter(*button_);
    button_->setY(height / 4.0f);
    addChild(button_);

    pressed_ =
        button_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { onButtonTriggered(); });
}

void MessageDialog::onButtonTriggered() {
    const auto self = shared_from_this();  // the action may let go of the dialog
    pressed_.cancel();                     // one press closes it; later taps find nothing
    // onDialogWillClose runs inside this call, so it comes before the action, while
    // onCloseComplete normally follows once the slide has ended.
    dismissDialog(true);
    buttonAction();
}

void MessageDialog::destroy() {
    pressed_.cancel();
    message_.reset();
    button_.reset();
    ModalDialog::destroy();
}
