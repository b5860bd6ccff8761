#include "dialogs/ActionMessageDialog.h"

ActionMessageDialog::ActionMessageDialog(const Content& content, std::function<void()> action)
    : MessageDialog(content), action_(std::move(action)) {}

void ActionMessageDialog::buttonAction() {
    if (action_) {
        // The action may release the owner and, with it, this dialog's last holder.
        const auto action = action_;
        action();
    }
}

void ActionMessageDialog::destroy() {
    action_ = nullptr;
    MessageDialog::destroy();
}
