/*
 * Keeps the waiting dialogs in a list and puts the chosen head on the host. Showing starts from a
 * short timer when the list stops being empty, and after that from each reported closing. The head
 * stays in the list while on screen, so `closing` must be called for the next one to get its turn.
 */
#include "Lobby/DialogQueue.h"

#include <algorithm>

#include "common/GameServices.h"
#include "dialogs/ModalDialog.h"
#include "engine/display/DisplayObjectContainer.h"

DialogQueue::DialogQueue(std::weak_ptr<engine::DisplayObjectContainer> host) : host_(std::move(host)) {}

void DialogQueue::add(const std::shared_ptr<ModalDialog>& dialog) {
    if (!dialog || isQueued(dialog)) {
        return;
    }
    queue_.push_back(dialog);
    // Later dialogs start no timer of their own; the pending one or the next closing picks them
    // up.
    if (queue_.size() == 1) {
        GameServices::juggler().delayedCall(alive_.token(), kFirstShowDelay, [this] { showNext(); });
    }
}

void DialogQueue::closing(const std::shared_ptr<ModalDialog>& dialog) {
    // Erasing does nothing for a dialog that was not queued, but the closing may still release the
    // wait set by `waitFor`.
    std::erase(queue_, dialog);
    showNext();
}

void DialogQueue::waitFor(const std::shared_ptr<ModalDialog>& dialog) {
    waitedFor_ = dialog;
}

// A report for a dialog that was never queued must not put a second queued one on screen: the
// one showing stays the head and only comes to the front again.
void DialogQueue::showNext() {
    const auto host = host_.lock();
    if (queue_.empty() || !host) {
        return;
    }
    // The pointer is weak, so a dialog that was destroyed without a report does not block the
    // queue.
    if (const auto waited = waitedFor_.lock(); waited && !waited->isFinished()) {
        return;
    }
    auto head = onScreen_.lock();
    if (!head || !isQueued(head)) {
        // Sorted only when a new head is needed. The stable sort keeps arrival order: priorities
        // 2, 1, 1 show the earlier 1 first.
        std::stable_sort(queue_.begin(), queue_.end(), [](const auto& a, const auto& b) {
            return a->dialogPriority() < b->dialogPriority();
        });
        head = queue_.front();
        onScreen_ = head;
    }
    if (head->parent() == host.get()) {
        host->setChildIndex(head.get(), host->numChildren() - 1);
    } else {
        host->addChild(head);
    }
}

bool DialogQueue::isQueued(const std::shared_ptr<ModalDialog>& dialog) const {
    return std::ranges::find(queue_, dialog) != queue_.end();
}
