/*
 * Shows an animated "Loading" label, with a progress bar that can be added and removed while the
 * dialog is up. The constructor replaces the opening and closing animations with tweens that
 * change nothing and only take time, and starts the dots, which keep writing to the label until
 * destroy() stops them.
 */
#include "dialogs/DialogLoading.h"

#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "common/GameServices.h"
#include "engine/controls/ProgressBar.h"
#include "engine/display/Image.h"
#include "engine/text/TextField.h"

namespace {

constexpr float kBarWidth = 150.0f;

}  // namespace

DialogLoading::DialogLoading(bool showLoadingSplash) {
    // Left-aligned in a fixed box, so the dots grow to the right while the word stands still.
    label_ = engine::TextField::create(160, 40, "", std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE), 28,
                                       GameConstants::COLOR_PLATINUM);
    label_->setHorizontalAlign(engine::HorizontalAlign::Left);
    GameDisplayHelpers::SetPivotPointToCenter(*label_);
    if (!showLoadingSplash) {
        setModalBackgroundOpacity(0.0f);
        label_->setY(70.0f);
    }
    addChild(label_);

    // Both functions capture a bare `this`, which is why destroy() clears them.
    openAnimation = [this] { return waitAnimation(false); };
    closeAnimation = [this] { return waitAnimation(true); };
    dots_.start(label_);
}

// The tween is given no property to change, so the base layer stays where it is for half a second.
// The closing one is handed over paused, so its time does not run until it is resumed.
std::shared_ptr<engine::Tween> DialogLoading::waitAnimation(bool paused) {
    auto wait = GameServices::juggler().tween(baseLayer(), kWaitSeconds);
    if (paused) {
        wait.paused();
    }
    return wait;
}

void DialogLoading::showProgressBar(bool show) {
    if (!show) {
        if (progressBar_) {
            progressBar_->removeFromParent(true);
            progressBar_.reset();
        }
        return;
    }
    // A repeated request keeps the present bar and its progress instead of starting again from
    // zero.
    if (progressBar_) {
        return;
    }
    progressBar_ = engine::ProgressBar::create(kBarWidth);
    progressBar_->setBackgroundSkin(GameDisplayHelpers::slicedPicture("level_bar_bg", {3, 3, 85, 14}));
    progressBar_->setFillSkin(GameDisplayHelpers::slicedPicture("level_bar", {2, 2, 84, 14}));
    progressBar_->setValue(0.0f);
    // Just below the label, centred under it.
    progressBar_->setPosition(-kBarWidth / 2.0f, label_->y() + label_->height() / 2.0f);
    addChild(progressBar_);
}

void DialogLoading::reportProgress(float progress) {
    if (progressBar_) {
        progressBar_->setValue(progress);
    }
}

bool DialogLoading::isProgressBarVisible() const {
    return progressBar_ && progressBar_->visible();
}

void DialogLoading::destroy() {
    // The dots are stopped first, so they no longer write to the label while the dialog is taken
    // down.
    dots_.stop();
    openAnimation = nullptr;
    closeAnimation = nullptr;
    progressBar_.reset();
    ModalDialog::destroy();
}
