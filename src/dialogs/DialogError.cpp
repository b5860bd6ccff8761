/*
 * Turns an error code into a message dialog with one button. The code selects a text and a default
 * caption, and a caption given by the caller is written into the text before the base dialog is
 * built, so that wording and button agree. A press runs the completion the owner has set, and
 * destroy lets go of it.
 */
#include "dialogs/DialogError.h"

#include "GameConstants.h"
#include "common/ErrorCodes.h"

namespace {

// The quoted 'Retry' has to match the caption textsForCode returns with it, because messageNaming
// searches for exactly that quoted word.
constexpr const char* kConnectionMessage =
    "This game requires an active internet connection.\nClick 'Retry' when you have an internet connection "
    "again.";

}  // namespace

DialogError::Texts DialogError::textsForCode(int errorCode) {
    switch (errorCode) {
        case ErrorCodes::CONNECTION:
            return {kConnectionMessage, "Retry"};
        case ErrorCodes::TOURNAMENT_ENDED:
            return {"This tourney has ended! Go back to the lobby, a new tourney will start soon.", "Lobby"};
        case ErrorCodes::OAUTH_ERROR:
            return {"Something went wrong logging in to facebook.\nPlease try again.", "Ok"};
        case ErrorCodes::CLIENT_NEEDS_UPGRADE_ERROR:
            return {"This version of the game is out of date.\nPlease update the game to keep playing.",
                    "Ok"};
        case ErrorCodes::IMAGE_DOWNLOAD_INTERRUPTED:
            return {
                "There was an error while downloading images for this game.\nCheck your internet connection "
                "and "
                "try again.",
                "Retry"};
        case ErrorCodes::INSUFFICIENT_FREE_SPACE:
            return {"Low disk space. Please try deleting some content from your phone and try again.",
                    "Retry"};
        default:
            return {"Oops! That's an error. CODE: " + std::to_string(errorCode), "Close"};
    }
}

// Only the first quoted caption is replaced. With CONNECTION and "Lobby" the text reads "Click
// 'Lobby' when..."; a message that quotes no caption, such as the tournament one, comes back
// unchanged.
std::string DialogError::messageNaming(int errorCode, std::string_view buttonCaption) {
    const Texts texts = textsForCode(errorCode);
    std::string message = texts.message;
    const std::string named = "'" + texts.button + "'";
    if (const auto at = message.find(named); at != std::string::npos) {
        message.replace(at, named.size(), "'" + std::string(buttonCaption) + "'");
    }
    return message;
}

// Codes that textsForCode doesn't list count as repeatable too.
bool DialogError::retryCanSucceed(int errorCode) {
    return errorCode != ErrorCodes::CLIENT_NEEDS_UPGRADE_ERROR;
}

DialogError::DialogError(int errorCode) : DialogError(errorCode, textsForCode(errorCode).button) {}

// Braced initialisers are evaluated in order, so messageNaming reads buttonCaption before it is
// moved into the caption. Swapping the two would build the message from a moved-from string.
DialogError::DialogError(int errorCode, std::string buttonCaption)
    : MessageDialog({.message = messageNaming(errorCode, buttonCaption),
                     .messageFont = GameConstants::FONT_CANDAL_TINY,
                     .caption = std::move(buttonCaption)}),
      errorCode_(errorCode) {}

void DialogError::buttonAction() {
    if (!completionBlock) {
        return;
    }
    // The owner's completion may release the owner and, with it, this dialog's last holder.
    const auto completion = completionBlock;
    // Runs the local copy, since destroy() empties the member and would otherwise destroy the
    // function while it is still executing.
    completion();
}

// Emptying the block releases whatever it captured, and makes a later buttonAction return at once.
void DialogError::destroy() {
    completionBlock = nullptr;
    MessageDialog::destroy();
}
