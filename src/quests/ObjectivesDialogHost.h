#pragma once

#include <functional>
#include <memory>

#include "engine/runtime/Lifetime.h"
#include "quests/ObjectiveInfo.h"

struct ObjectivesOwner;
class DialogQuests;

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
}  // namespace engine

// Keeps the play state's one objectives dialog: builds it when asked (never a second one while
// one is open or waiting to be shown), shows it after a delay, and forgets it when it closes.
// The play state owns the host for the visit and fills continuePostSpinChain.
class ObjectivesDialogHost {
public:
    ObjectivesDialogHost(std::weak_ptr<ObjectivesOwner> owner,
                         std::weak_ptr<engine::DisplayObjectContainer> dialogParent,
                         std::weak_ptr<engine::DisplayObjectContainer> machineLayer);

    // Stops auto spin, then builds the dialog at once (so it shows this moment's objectives) and
    // adds it after `delay`, with its star drops and `keepOnTop` moved to the top of the machine
    // layer. With `waitForClose` its close continues the post-spin chain. While a dialog exists,
    // only a missing continuation is filled in.
    void showObjectives(bool waitForClose = false, double delay = 0,
                        std::shared_ptr<engine::DisplayObject> keepOnTop = nullptr);

    // The dialog tells its owner it is closing: forgotten here, just-earned flags cleared, and the
    // move-on dialog to open, if any.
    ObjectiveInfo::MoveOn dialogQuestsIsClosing();

    const std::shared_ptr<DialogQuests>& dialog() const { return dialog_; }
    bool hasDialog() const { return dialog_ != nullptr; }

    std::function<void()> continuePostSpinChain;

    // The visit ends: a dialog still waiting is never shown.
    void destroy();

private:
    void present(std::shared_ptr<engine::DisplayObject> keepOnTop);

    std::weak_ptr<ObjectivesOwner> owner_;
    std::weak_ptr<engine::DisplayObjectContainer> dialogParent_;
    std::weak_ptr<engine::DisplayObjectContainer> machineLayer_;
    std::shared_ptr<DialogQuests> dialog_;
    engine::Lifetime lifetime_;
};
