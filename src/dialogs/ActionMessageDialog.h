#pragma once

#include <functional>

#include "dialogs/MessageDialog.h"

// A message dialog whose button runs one action its owner hands in (a retry, a quit), right
// after the close has begun. The dialog lets go of the action when it is destroyed.
class ActionMessageDialog : public MessageDialog {
public:
    void destroy() override;

protected:
    ActionMessageDialog(const Content& content, std::function<void()> action);

    void buttonAction() override;

private:
    std::function<void()> action_;
};
