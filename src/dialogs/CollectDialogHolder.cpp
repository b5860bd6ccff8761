/*
 * Sends the outcome of a collect either to the open dialog or, when that is absent, closing or
 * finished, straight to the balance bar.
 */
#include "dialogs/CollectDialogHolder.h"

#include "SlotMachine/BalanceManager.h"
#include "dialogs/DialogCollectCredits.h"

CollectDialogHolder::~CollectDialogHolder() {
    drop();
}

void CollectDialogHolder::open(engine::DisplayObjectContainer& over,
                               const std::shared_ptr<BalanceManager>& bar,
                               std::optional<engine::Point> position, bool isLimitedTime) {
    drop();
    bar_ = bar;
    dialog_ = DialogCollectCredits::create(bar, position, isLimitedTime);
    over.addChild(dialog_);
    dialog_->startLoading();
}

void CollectDialogHolder::completed(std::int64_t amount) {
    if (dialog_ && !dialog_->isClosing() && !dialog_->isFinished()) {
        dialog_->showReward(amount);
    } else if (const auto bar = bar_.lock()) {
        bar->balanceRollUp();
    }
}

void CollectDialogHolder::failed() {
    drop();
}

void CollectDialogHolder::drop() {
    // The move leaves dialog_ null before removeFromParent runs, so anything the removal calls
    // back into finds no dialog to drop a second time.
    if (const auto dialog = std::move(dialog_)) {
        dialog->removeFromParent(true);
    }
}
