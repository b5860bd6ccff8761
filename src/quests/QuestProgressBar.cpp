/*
 * Draws a track, a fill whose horizontal scale is the shown fraction, and on request a number over
 * them. The constructor shows the start state; setProgress() then tweens the fill's scale to the
 * end fraction. While it runs, the number is worked out from that scale, so bar and label move
 * together, and the completion callback puts in the exact end number.
 */
#include "quests/QuestProgressBar.h"

#include <algorithm>
#include <cmath>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "common/GameServices.h"
#include "engine/display/Image.h"
#include "engine/text/TextField.h"

namespace {

constexpr float kFillInset = 1.5f;
constexpr float kLabelExtraHeight = 8.0f;
constexpr float kLabelFontSize = 14.0f;

// A bar shows no less than empty and no more than full; an undefined fraction is empty.
float barFraction(double progress) {
    // NaN compares false with both bounds, so clamping alone wouldn't catch it.
    return std::isfinite(progress) ? static_cast<float>(std::clamp(progress, 0.0, 1.0)) : 0.0f;
}

}  // namespace

// Fractions are capped at 1 and numbers at the target: 12 of 10 is kept as 10, so the label never
// counts past the target.
QuestProgressBar::QuestProgressBar(double startProgress, bool showNumber, double startNumber,
                                   double endNumber, double targetNumber)
    : startProgress_(std::min(startProgress, 1.0)),
      showNumber_(showNumber),
      startNumber_(std::min(startNumber, targetNumber)),
      endNumber_(std::min(endNumber, targetNumber)),
      targetNumber_(targetNumber) {
    track_ = engine::Image::create(Assets::GetTexture("level_bar_bg"));
    GameDisplayHelpers::SetPivotPointToCenter(*track_);
    track_->setY(kTrackDrop);
    addChild(track_);

    fill_ = engine::Image::create(Assets::GetTexture("level_bar"));
    const float trackLeft = -track_->width() / 2.0f;
    const float trackBottom = kTrackDrop + track_->height() / 2.0f;
    // With the pivot at the lower left corner, scaling in x moves only the right end.
    fill_->setPivot(0.0f, fill_->height());
    fill_->setX(trackLeft + kFillInset);
    fill_->setY(trackBottom - kFillInset);
    fill_->setScaleX(barFraction(startProgress_));
    addChild(fill_);

    if (showNumber_) {
        label_ = engine::TextField::create(track_->width(), track_->height() + kLabelExtraHeight, "",
                                           std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE_SMALL),
                                           kLabelFontSize, GameConstants::COLOR_PLATINUM);
        label_->setAutoScale(true);
        GameDisplayHelpers::SetPivotPointToCenter(*label_);
        label_->setY(kTrackDrop);
        label_->setTouchable(false);
        addChild(label_);
        showNumberOf(startNumber_);
    }
}

void QuestProgressBar::setProgress(double progress, bool /*animated*/, double delay, double duration) {
    endProgress = std::min(progress, 1.0);
    auto& juggler = GameServices::juggler();
    // A run still going is dropped, so that two tweens don't set the same scale; the new one goes
    // on from where the fill stands.
    juggler.removeTweens(fill_);
    // Needs a shared_ptr that owns the bar, so setProgress() can't be called from the constructor,
    // which sets the scale directly.
    const std::weak_ptr<QuestProgressBar> self =
        std::static_pointer_cast<QuestProgressBar>(shared_from_this());
    // With a target of 50, a scale of 0.5 shows 25. Rounding keeps the running number whole.
    juggler.tween(fill_, duration, engine::Ease::linear)
        .scaleXTo(barFraction(endProgress))
        .delay(delay)
        .onUpdate(self, [this] { showNumberOf(std::round(targetNumber_ * fill_->scaleX())); })
        .onComplete(self, [this] { showNumberOf(endNumber_); });
}

float QuestProgressBar::shownFraction() const {
    return fill_ ? fill_->scaleX() : 0.0f;
}

std::string QuestProgressBar::shownNumber() const {
    return label_ ? label_->text() : std::string();
}

float QuestProgressBar::trackRight() const {
    // The track is centred on x 0, so half its width is its right end, in the bar's own units
    // before any scale set on the bar.
    return track_->width() / 2.0f;
}

float QuestProgressBar::trackHeight() const {
    return track_->height();
}

float QuestProgressBar::trackCentreY() const {
    return kTrackDrop;
}

void QuestProgressBar::showNumberOf(double number) {
    if (label_) {
        label_->setText(GameHelpers::AddCommas(number));
    }
}

void QuestProgressBar::destroy() {
    if (fill_) {
        // The tween was booked on the fill and not on the bar, so it is removed by the fill,
        // before the children go.
        GameServices::juggler().removeTweens(fill_);
    }
    Sprite::destroy();
}
