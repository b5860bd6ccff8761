#include "dialogs/DialogConnectionError.h"

#include "GameConstants.h"
#include "common/ErrorCodes.h"
#include "dialogs/DialogError.h"

DialogConnectionError::DialogConnectionError(std::function<void()> retry)
    : MessageDialog({.message = DialogError::textsForCode(ErrorCodes::CONNECTION).message,
                     .messageFont = GameConstants::FONT_HELVETICA,
                     .caption = "Retry",
                     .buttonPicture = "button_blank",
                     .buttonColor = GameConstants::COLOR_GREEN}),
      retry_(std::move(retry)) {}

void DialogConnectionError::buttonAction() {
    if (retry_) {
        const auto retry = retry_;
        retry();
    }
}

void DialogConnectionError::destroy() {
    retry_ = nullptr;
    MessageDialog::destroy();
}
