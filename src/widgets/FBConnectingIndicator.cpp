/*
 * Stacks a centred backdrop, a spinner above its middle and a caption below it, and ends the
 * spinner's tween before the dialog itself is torn down.
 */
#include "widgets/FBConnectingIndicator.h"

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "widgets/Spinner.h"

FBConnectingIndicator::FBConnectingIndicator() {
    auto backdrop = engine::Image::create(Assets::GetTexture("dialog_bg_square"));
    GameDisplayHelpers::SetPivotPointToCenter(*backdrop);
    addChild(backdrop);
    const float height = backdrop->height();

    spinner_ = Spinner::create();
    spinner_->setY(-height / 6.0f);
    addChild(spinner_);

    // Taking 20 off the backdrop's width leaves the centred caption 10 clear on either side.
    auto caption = engine::TextField::create(backdrop->width() - 20.0f, 30, "Connecting to facebook",
                                             std::string(GameConstants::FONT_HELVETICA), 14,
                                             GameConstants::COLOR_GREY_DARK);
    caption->setAutoScale(true);
    GameDisplayHelpers::SetPivotPointToCenter(*caption);
    caption->setY(height / 4.0f);
    addChild(caption);
}

void FBConnectingIndicator::destroy() {
    // The turn repeats forever in the shared juggler, so it is removed while spinner_ still names
    // the image.
    Spinner::stop(spinner_);
    spinner_.reset();
    ModalDialog::destroy();
}
