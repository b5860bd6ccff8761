/*
 * Puts a progress bar on the given parent, glides it towards each reported share and takes it down
 * shortly after completion. The first report of 1 or more schedules the finish, which removes the
 * bar and then runs the callback. From then on the null bar pointer makes later reports do
 * nothing.
 */
#include "LoadingBar.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Juggler.h"
#include "engine/controls/ProgressBar.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/NineSliceImage.h"

namespace {

constexpr float kBarWidth = 150.0f;
constexpr float kBarPadding = 1.0f;
constexpr float kBarLeftOfCentre = 25.0f;
constexpr float kBarTop = 140.0f;
const engine::Rectangle kBackgroundCentre{3.0f, 3.0f, 85.0f, 14.0f};
const engine::Rectangle kFillCentre{2.0f, 2.0f, 84.0f, 14.0f};

}  // namespace

// The juggler is kept by reference and used again on destruction, so it must outlive this object.
// A null picture leaves its skin unset.
LoadingBar::LoadingBar(engine::DisplayObjectContainer& parent, std::shared_ptr<engine::Texture> background,
                       std::shared_ptr<engine::Texture> fill, float screenWidth, engine::Juggler& juggler,
                       std::function<void()> onLoaded)
    : bar_(engine::ProgressBar::create(kBarWidth, 0.0f, 1.0f)),
      juggler_(juggler),
      onLoaded_(std::move(onLoaded)) {
    bar_->setPadding(kBarPadding);
    if (background) {
        bar_->setBackgroundSkin(engine::NineSliceImage::create(std::move(background), kBackgroundCentre));
    }
    if (fill) {
        bar_->setFillSkin(engine::NineSliceImage::create(std::move(fill), kFillCentre));
    }
    bar_->setPosition(screenWidth / 2.0f - kBarLeftOfCentre, kBarTop);
    parent.addChild(bar_);
}

LoadingBar::~LoadingBar() {
    // Null when the finish has already run; otherwise the glide is stopped before the bar goes.
    if (bar_) {
        juggler_.removeTweens(bar_);
        bar_->removeFromParent(true);
    }
}

void LoadingBar::reportProgress(double ratio) {
    // NaN is turned away here because the clamp below would pass it on to the tween.
    if (!bar_ || std::isnan(ratio)) {
        return;
    }
    const auto shown = static_cast<float>(std::clamp(ratio, kMinimumShownRatio, 1.0));
    juggler_.tween(bar_, kGlideSeconds)
        .animate(engine::PropertyKey{"value"}, &engine::ProgressBar::value, &engine::ProgressBar::setValue,
                 shown);
    // Tests the reported ratio, not the clamped one, and the flag lets repeated reports of 1
    // schedule a single finish.
    if (ratio >= 1.0 && !finishing_) {
        finishing_ = true;
        juggler_.delayedCall(lifetime_.token(), kSettleSeconds, [this] { finish(); });
    }
}

void LoadingBar::finish() {
    juggler_.removeTweens(bar_);
    bar_->removeFromParent(true);
    bar_.reset();
    // The callback may well destroy this bar.
    if (auto onLoaded = std::move(onLoaded_)) {
        onLoaded();
    }
}
