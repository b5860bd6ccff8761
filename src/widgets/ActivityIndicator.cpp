/*
 * Stacks a scaled backdrop, a spinner and, when a text is given, a caption inside a modal dialog
 * whose background is fully transparent. Teardown stops the spinner before the dialog itself goes.
 */
#include "widgets/ActivityIndicator.h"

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "widgets/Spinner.h"

namespace {

constexpr float kBackdropScale = 0.6f;

}  // namespace

ActivityIndicator::ActivityIndicator(const std::string& text, float fontSize) {
    setModalBackgroundOpacity(0.0f);

    auto backdrop = engine::Image::create(Assets::GetTexture("dialog_bg_square"));
    GameDisplayHelpers::SetPivotPointToCenter(*backdrop);
    backdrop->setScale(kBackdropScale);
    addChild(backdrop);

    spinner_ = Spinner::create();
    addChild(spinner_);

    // The spinner moves up first because the caption's position is worked out from it. With a
    // spinner 40 high and font size 14, the caption centre lands at -10 + 20 + 14 = 24.
    if (!text.empty()) {
        spinner_->setY(-10.0f);
        caption_ = engine::TextField::create(backdrop->width() - 10.0f, fontSize * 2.0f, text,
                                             std::string(GameConstants::FONT_HELVETICA), fontSize, 0x000000);
        caption_->setAutoScale(true);
        GameDisplayHelpers::SetPivotPointToCenter(*caption_);
        caption_->setY(spinner_->y() + spinner_->height() / 2.0f + caption_->height() / 2.0f);
        addChild(caption_);
    }
}

void ActivityIndicator::destroy() {
    // Stopping needs the spinner, so this comes before the pointer is dropped.
    Spinner::stop(spinner_);
    spinner_.reset();
    caption_.reset();
    ModalDialog::destroy();
}
