#pragma once

#include <memory>
#include <vector>

#include "engine/runtime/Lifetime.h"

class ModalDialog;

namespace engine {
class DisplayObjectContainer;
}

// The lobby's dialogs that wait their turn: one on screen at a time, lowest priority number
// first, equal numbers in the order they came. The first one of a quiet queue shows a moment
// later, so every dialog queued in the same step is sorted before anything shows. A dialog on
// screen is never pushed aside by a newcomer, whatever its number, nor is one shown over a dialog
// that the queue was told to wait for. The lobby owns it; the host is the container the dialogs
// show in.
class DialogQueue {
public:
    static constexpr double kFirstShowDelay = 0.01;

    explicit DialogQueue(std::weak_ptr<engine::DisplayObjectContainer> host);

    // A dialog asks for its turn.
    void add(const std::shared_ptr<ModalDialog>& dialog);
    // Some dialog with the lobby as delegate closed, queued or not.
    void closing(const std::shared_ptr<ModalDialog>& dialog);
    // A dialog shown outside the queue: nothing queued shows until it has closed (and was
    // reported through `closing`) or is gone.
    void waitFor(const std::shared_ptr<ModalDialog>& dialog);

    const std::vector<std::shared_ptr<ModalDialog>>& waiting() const { return queue_; }
    std::shared_ptr<ModalDialog> onScreen() const { return onScreen_.lock(); }

private:
    void showNext();
    bool isQueued(const std::shared_ptr<ModalDialog>& dialog) const;

    std::weak_ptr<engine::DisplayObjectContainer> host_;
    std::vector<std::shared_ptr<ModalDialog>> queue_;
    std::weak_ptr<ModalDialog> onScreen_;
    std::weak_ptr<ModalDialog> waitedFor_;
    engine::Lifetime alive_;
};
