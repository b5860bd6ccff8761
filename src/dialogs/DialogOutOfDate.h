#pragma once

#include <functional>
#include <memory>

#include "dialogs/ActionMessageDialog.h"

// The end of the road for a game the server no longer serves (code 1013): the out-of-date message
// and a "Quit" button that closes the dialog and runs the quit it was given. The lobby puts it on
// the modal layer above the closed curtain; nothing else can be done from there.
class DialogOutOfDate : public ActionMessageDialog {
public:
    explicit DialogOutOfDate(std::function<void()> quit);
    static std::shared_ptr<DialogOutOfDate> create(std::function<void()> quit) {
        return std::make_shared<DialogOutOfDate>(std::move(quit));
    }
};
