#pragma once

#include <functional>
#include <memory>

class ModalDialog;

// What the owner of a dialog queue answers. The owner fills only the operations it has; a dialog
// holds its delegate weakly and skips an empty operation without notice. Dialogs with a protocol
// of their own extend this struct, so one owner object answers both.
struct ModalDialogDelegate {
    using DialogCall = std::function<void(const std::shared_ptr<ModalDialog>& dialog)>;

    virtual ~ModalDialogDelegate() = default;

    // The dialog asks to be queued; the owner shows it when its turn comes.
    DialogCall modalDialogAdded;
    // The dialog has left its parent and is about to be destroyed.
    DialogCall modalDialogIsClosing;
};
