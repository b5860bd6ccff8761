#pragma once

#include <functional>
#include <memory>

#include "dialogs/MessageDialog.h"

// No connection: the message and a green "Retry" that closes the dialog and runs the retry.
class DialogConnectionError : public MessageDialog {
public:
    explicit DialogConnectionError(std::function<void()> retry);
    static std::shared_ptr<DialogConnectionError> create(std::function<void()> retry) {
        return std::make_shared<DialogConnectionError>(std::move(retry));
    }

    void destroy() override;

protected:
    void buttonAction() override;

private:
    std::function<void()> retry_;
};
