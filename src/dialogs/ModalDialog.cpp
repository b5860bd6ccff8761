/*
 * Arrival, animated close and finish each have a flag, set before any hook or delegate is called,
 * so repeated or nested calls do not run a stage twice. The juggler slides the content layer and
 * fades the background separately; the end of the closing slide, not of the fade, leads to
 * finishClosing. That removes the dialog, tells the delegate and ends in destroy. Since hooks and
 * delegates may drop the last owner, the methods that run them first take a shared pointer to the
 * dialog.
 */
#include "dialogs/ModalDialog.h"

#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "common/GameServices.h"
#include "dialogs/ModalDialogDelegate.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Quad.h"
#include "engine/events/Event.h"
#include "engine/runtime/Log.h"

ModalDialog::ModalDialog()
    : modalBackground_(engine::Sprite::create()),
      baseLayer_(engine::Sprite::create()),
      dialogPriority_(GameConstants::DIALOG_PRIORITY_GENERIC) {
    modalBackground_->addChild(GameDisplayHelpers::drawModalBackground());
    modalBackground_->setAlpha(modalBackgroundOpacity_);
    // The qualified call puts the layer on the dialog itself. The background goes in before the
    // content layer and so lies beneath it.
    DisplayObjectContainer::addChild(modalBackground_);

    // The centre is taken now: a dialog built before the screen changed keeps its old centre.
    const engine::Point centre = GameDisplayHelpers::ScreenCenter();
    layerPlaceY_ = centre.y;
    baseLayer_->setPosition(centre.x, centre.y);
    DisplayObjectContainer::addChild(baseLayer_);

    arrival_ = addEventListener(engine::Event::ADDED_TO_STAGE, [this](engine::Event&) { onFirstArrival(); });
}

ModalDialog::~ModalDialog() = default;

void ModalDialog::addChild(std::shared_ptr<engine::DisplayObject> child) {
    // The last test covers a dialog already destroyed, which has no content layer to redirect to.
    if (child == modalBackground_ || child == baseLayer_ || !baseLayer_) {
        DisplayObjectContainer::addChild(std::move(child));
    } else {
        baseLayer_->addChild(std::move(child));
    }
}

// The index counts within the content layer: 0 is beneath the other content but still above the
// dimming.
void ModalDialog::addChildAt(std::shared_ptr<engine::DisplayObject> child, int index) {
    if (child == modalBackground_ || child == baseLayer_ || !baseLayer_) {
        DisplayObjectContainer::addChildAt(std::move(child), index);
    } else {
        baseLayer_->addChildAt(std::move(child), index);
    }
}

void ModalDialog::setModalBackgroundOpacity(float opacity) {
    modalBackgroundOpacity_ = opacity;
    if (modalBackground_) {
        modalBackground_->setAlpha(opacity);
    }
}

void ModalDialog::addToModalQueue() {
    const auto owner = delegate();
    if (owner && owner->modalDialogAdded) {
        // shared_from_this needs a shared owner, so a dialog cannot queue itself from its
        // constructor.
        owner->modalDialogAdded(std::static_pointer_cast<ModalDialog>(shared_from_this()));
    }
}

ModalDialog::AnimationFactory ModalDialog::stockAnimation(
    std::shared_ptr<engine::Tween> (ModalDialog::*slide)()) {
    // The factory is stored in the dialog it serves; a shared pointer here would make the dialog
    // keep itself alive.
    std::weak_ptr<engine::DisplayObject> weakSelf = weak_from_this();
    return [weakSelf, slide]() -> std::shared_ptr<engine::Tween> {
        const auto self = std::static_pointer_cast<ModalDialog>(weakSelf.lock());
        return self ? ((*self).*slide)() : nullptr;
    };
}

void ModalDialog::onFirstArrival() {
    if (arrived_) {
        return;
    }
    arrived_ = true;
    arrival_.cancel();
    const auto self = shared_from_this();  // a hook may release the dialog's last owner

    if (animateOpen) {
        auto& juggler = GameServices::juggler();
        // The fade starts from nothing and ends at the configured opacity, 0.3 by default. Without
        // animateOpen the layer simply keeps the opacity it already has.
        modalBackground_->setAlpha(0.0f);
        juggler.tween(modalBackground_, kFadeInSeconds).fadeTo(modalBackgroundOpacity_);
        if (!openAnimation) {
            openAnimation = stockAnimation(&ModalDialog::OPEN_ANIMATION_FROM_BOTTOM);
        }
        // A factory that returns null leaves out the slide and, with it, the completion hook.
        if (const auto opening = openAnimation()) {
            opening->setOnComplete(engine::BoundCallback(self, [this] {
                engine::Log::debug("dialog opened");
                if (onOpenAnimationComplete) {
                    onOpenAnimationComplete();
                }
            }));
            opening->start();
        }
    } else if (onOpenAnimationComplete) {
        onOpenAnimationComplete();
    }

    // Checked last, because a hook run above may have added content or already closed the dialog.
    if (baseLayer_ && baseLayer_->numChildren() == 0 && !finished_) {
        engine::Log::debug("NO CHILDREN ATTACHED TO DIALOG, DISMISSING...");
        dismissDialog(false);
    }
}

void ModalDialog::dismissDialog(bool animated) {
    if (finished_) {
        return;
    }
    // Touches stop here, before the slide, so the content cannot be pressed on its way out.
    setTouchable(false);
    // An instant dismissal does not look at closing_, which lets it cut a running slide short.
    if (!animated) {
        finishClosing();
        return;
    }
    if (closing_) {
        return;  // the slide-out already runs and will finish the dialog
    }
    // Set before the hook, so an animated dismissal called from within it returns early instead of
    // recursing.
    closing_ = true;
    const auto self = shared_from_this();
    if (onDialogWillClose) {
        onDialogWillClose();
    }
    // The hook may have dismissed the dialog at once or destroyed it. In the first case
    // finishClosing returns immediately; in the second it still does the removal and the notice to
    // the delegate.
    if (finished_ || !modalBackground_) {
        finishClosing();
        return;
    }
    if (!closeAnimation) {
        closeAnimation = stockAnimation(&ModalDialog::CLOSE_ANIMATION_TO_BOTTOM);
    }
    const auto closing = closeAnimation();
    // The fade takes 0.2 seconds and the stock slide 0.3, so the dimming is gone before the
    // content has left.
    GameServices::juggler().tween(modalBackground_, kFadeOutSeconds).fadeTo(0.0f);
    if (!closing) {
        finishClosing();
        return;
    }
    closing->setOnComplete(engine::BoundCallback(self, [this] { finishClosing(); }));
    closing->start();
}

void ModalDialog::finishClosing() {
    if (finished_) {
        return;
    }
    finished_ = true;
    // Leaving the parent may release the last other reference, and the steps below still use the
    // dialog.
    const auto self = std::static_pointer_cast<ModalDialog>(shared_from_this());
    engine::Log::debug("dialog closed");
    removeFromParent();
    if (const auto owner = delegate(); owner && owner->modalDialogIsClosing) {
        owner->modalDialogIsClosing(self);
    }
    // An instant dismiss that cuts an animated close short still owes the close its end.
    if (closing_ && onCloseComplete) {
        onCloseComplete();
    }
    destroy();
}

std::shared_ptr<engine::Tween> ModalDialog::slideFrom(float startY) {
    // The layer jumps to its start at once, and the tween brings it back to the centre taken at
    // construction. The backOut ease overshoots a little before settling.
    baseLayer_->setY(startY);
    return GameServices::juggler().tween(baseLayer_, kSlideSeconds, engine::Ease::backOut).yTo(layerPlaceY_);
}

std::shared_ptr<engine::Tween> ModalDialog::slideTo(float endY) {
    // Paused so that dismissDialog can attach the completion callback before anything moves.
    return GameServices::juggler().tween(baseLayer_, kSlideSeconds, engine::Ease::backIn).yTo(endY).paused();
}

std::shared_ptr<engine::Tween> ModalDialog::OPEN_ANIMATION_FROM_BOTTOM() {
    // On a screen 640 high the layer starts at 1280, while the slide from the top starts at -640;
    // its resting place is the centre.
    return baseLayer_ ? slideFrom(2.0f * GameDisplayHelpers::ScreenSize().height) : nullptr;
}

std::shared_ptr<engine::Tween> ModalDialog::OPEN_ANIMATION_FROM_TOP() {
    return baseLayer_ ? slideFrom(-GameDisplayHelpers::ScreenSize().height) : nullptr;
}

std::shared_ptr<engine::Tween> ModalDialog::CLOSE_ANIMATION_TO_BOTTOM() {
    return baseLayer_ ? slideTo(2.0f * GameDisplayHelpers::ScreenSize().height) : nullptr;
}

std::shared_ptr<engine::Tween> ModalDialog::CLOSE_ANIMATION_TO_TOP() {
    return baseLayer_ ? slideTo(-GameDisplayHelpers::ScreenSize().height) : nullptr;
}

// This only releases: it calls no hook and tells no delegate, which is the work of dismissDialog.
// The tweens go first, so the juggler stops moving layers that are being taken down.
void ModalDialog::destroy() {
    arrival_.cancel();
    GameServices::juggler().removeAllOf(weak_from_this());
    if (modalBackground_) {
        GameServices::juggler().removeAllOf(modalBackground_);
        modalBackground_->removeChildren(true);
        modalBackground_.reset();
    }
    if (baseLayer_) {
        GameServices::juggler().removeAllOf(baseLayer_);
    }
    engine::Sprite::destroy();
    baseLayer_.reset();
    delegate_.reset();
}
