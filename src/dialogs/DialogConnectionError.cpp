#include "dialogs/DialogConnectionError.h"

#include "GameConstants.h"
#include "common/ErrorCodes.h"
#include "dialogs/DialogError.h"

DialogConnectionError::DialogConnectionError(std::function<void()> retry)
    : ActionMessageDialog({.message = DialogError::textsForCode(ErrorCodes::CONNECTION).message,
                           .messageFont = GameConstants::FONT_HELVETICA,
                           .caption = "Retry",
                           .buttonPicture = "button_blank",
                           .buttonColor = GameConstants::COLOR_GREEN},
                          std::move(retry)) {}
