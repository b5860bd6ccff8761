#pragma once

#include <functional>
#include <memory>

#include "dialogs/ActionMessageDialog.h"

// No connection: the message and a green "Retry" that closes the dialog and runs the retry.
class DialogConnectionError : public ActionMessageDialog {
public:
    explicit DialogConnectionError(std::function<void()> retry);
    static std::shared_ptr<DialogConnectionError> create(std::function<void()> retry) {
        return std::make_shared<DialogConnectionError>(std::move(retry));
    }
};
