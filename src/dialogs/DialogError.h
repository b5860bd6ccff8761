#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "dialogs/MessageDialog.h"

// The error dialog of a game-server or download error code: a text and a button chosen by the
// code. The button closes it and runs completionBlock, for every code: callers that repeat the
// failed call there ask retryCanSucceed first, so nobody is sent round an endless retry, while a
// completion that leads elsewhere (back to the lobby) still runs.
class DialogError : public MessageDialog {
public:
    struct Texts {
        std::string message;
        std::string button;
    };

    explicit DialogError(int errorCode);
    // A caller whose button does something other than what the code's caption says (a failed
    // machine load goes back to the lobby, a failed spin is never repeated) names it instead.
    DialogError(int errorCode, std::string buttonCaption);
    static std::shared_ptr<DialogError> create(int errorCode) {
        return std::make_shared<DialogError>(errorCode);
    }
    static std::shared_ptr<DialogError> create(int errorCode, std::string buttonCaption) {
        return std::make_shared<DialogError>(errorCode, std::move(buttonCaption));
    }

    static Texts textsForCode(int errorCode);
    // The code's message telling the player to press `buttonCaption`: a message that names its
    // button in quotes names the one the dialog really shows.
    static std::string messageNaming(int errorCode, std::string_view buttonCaption);
    // False for errors that the same call cannot get past, however often it is repeated.
    static bool retryCanSucceed(int errorCode);

    int errorCode() const { return errorCode_; }

    std::function<void()> completionBlock;

    void destroy() override;

protected:
    void buttonAction() override;

private:
    int errorCode_;
};
