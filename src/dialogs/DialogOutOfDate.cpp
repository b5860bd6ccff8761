#include "dialogs/DialogOutOfDate.h"

#include "GameConstants.h"
#include "common/ErrorCodes.h"
#include "dialogs/DialogError.h"

DialogOutOfDate::DialogOutOfDate(std::function<void()> quit)
    : MessageDialog({.message = DialogError::textsForCode(ErrorCodes::CLIENT_NEEDS_UPGRADE_ERROR).message,
                     .messageFont = GameConstants::FONT_CANDAL_TINY,
                     .caption = "Quit"}),
      quit_(std::move(quit)) {}

void DialogOutOfDate::buttonAction() {
    if (quit_) {
        const auto quit = quit_;
        quit();
    }
}

void DialogOutOfDate::destroy() {
    quit_ = nullptr;
    MessageDialog::destroy();
}
