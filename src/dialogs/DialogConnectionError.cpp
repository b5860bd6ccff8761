/*
 * Supplies the shared action dialog with the connection error's text, a green button and the retry
 * to run.
 */
#include "dialogs/DialogConnectionError.h"

#include "GameConstants.h"
#include "common/ErrorCodes.h"
#include "dialogs/DialogError.h"

namespace {

// Used for both the message and the button, so the text names the caption the player sees.
constexpr const char* kCaption = "Retry";

}  // namespace

DialogConnectionError::DialogConnectionError(std::function<void()> retry)
    : ActionMessageDialog({.message = DialogError::messageNaming(ErrorCodes::CONNECTION, kCaption),
                           .messageFont = GameConstants::FONT_HELVETICA,
                           .caption = kCaption,
                           .buttonPicture = "button_blank",
                           .buttonColor = GameConstants::COLOR_GREEN},
                          std::move(retry)) {}
