/*
 * Holds at most one dialog, from the request until it closes or the host is destroyed. The dialog
 * is stored before any delay starts, so a second request during the wait finds it and builds
 * nothing. present() puts it on the parent, at once or through the juggler, and checks again that
 * both still exist.
 */
#include "quests/ObjectivesDialogHost.h"

#include "common/GameServices.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/display/DisplayObjectContainer.h"
#include "quests/DialogQuests.h"
#include "quests/ObjectivesOwner.h"

ObjectivesDialogHost::ObjectivesDialogHost(std::weak_ptr<ObjectivesOwner> owner,
                                           std::weak_ptr<engine::DisplayObjectContainer> dialogParent,
                                           std::weak_ptr<engine::DisplayObjectContainer> machineLayer)
    : owner_(std::move(owner)),
      dialogParent_(std::move(dialogParent)),
      machineLayer_(std::move(machineLayer)) {}

void ObjectivesDialogHost::showObjectives(bool waitForClose, double delay,
                                          std::shared_ptr<engine::DisplayObject> keepOnTop) {
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::AUTOSPIN_CANCEL);
    if (dialog_) {
        if (waitForClose && !dialog_->completionBlock) {
            dialog_->completionBlock = continuePostSpinChain;
        }
        return;
    }
    dialog_ = DialogQuests::create(owner_);
    if (waitForClose) {
        dialog_->completionBlock = continuePostSpinChain;
    }
    if (delay <= 0) {
        present(std::move(keepOnTop));
        return;
    }
    // The call is bound to the token of lifetime_, which destroy() invalidates, because the lambda
    // captures a bare `this`.
    GameServices::juggler().delayedCall(lifetime_.token(), delay,
                                        [this, keepOnTop = std::move(keepOnTop)] { present(keepOnTop); });
}

void ObjectivesDialogHost::present(std::shared_ptr<engine::DisplayObject> keepOnTop) {
    const auto parent = dialogParent_.lock();
    if (!dialog_ || !parent) {
        return;
    }
    parent->addChild(dialog_);
    dialog_->processStarEarned();
    const auto layer = machineLayer_.lock();
    // Only a direct child of the layer can be reordered there. It is already counted among the
    // children, so with 5 of them the top index is 4.
    if (keepOnTop && layer && keepOnTop->parent() == layer.get()) {
        layer->setChildIndex(keepOnTop.get(), layer->numChildren() - 1);
    }
}

ObjectiveInfo::MoveOn ObjectivesDialogHost::dialogQuestsIsClosing() {
    // Released before the owner is asked, so the host is free for a new dialog even if the owner
    // is gone.
    dialog_.reset();
    const auto owner = owner_.lock();
    return owner && owner->objectiveInfo ? owner->objectiveInfo->dialogQuestsIsClosing()
                                         : ObjectiveInfo::MoveOn::None;
}

void ObjectivesDialogHost::destroy() {
    lifetime_.invalidate();
    // A dialog without a parent has no display tree to dispose of it, so it is destroyed here.
    if (dialog_ && !dialog_->parent()) {
        dialog_->destroy();
    }
    dialog_.reset();
}
