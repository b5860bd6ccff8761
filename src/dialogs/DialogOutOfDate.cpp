/*
 * Takes its message from DialogError's text for the upgrade code, so the wording is kept in one
 * place for both dialogs.
 */
#include "dialogs/DialogOutOfDate.h"

#include "GameConstants.h"
#include "common/ErrorCodes.h"
#include "dialogs/DialogError.h"

DialogOutOfDate::DialogOutOfDate(std::function<void()> quit)
    : ActionMessageDialog(
          {.message = DialogError::textsForCode(ErrorCodes::CLIENT_NEEDS_UPGRADE_ERROR).message,
           .messageFont = GameConstants::FONT_CANDAL_TINY,
           .caption = "Quit"},
          std::move(quit)) {}
