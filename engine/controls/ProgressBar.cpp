#include "engine/controls/ProgressBar.h"

#include <algorithm>
#include <cmath>

namespace engine {

ProgressBar::ProgressBar(float width, float minimum, float maximum)
    : barWidth_(width), minimum_(minimum), maximum_(std::max(minimum, maximum)), value_(minimum) {}

void ProgressBar::setRange(float minimum, float maximum) {
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    setValue(value_);
}

void ProgressBar::setValue(float value) {
    // A NaN from a progress report with no known total must not poison the bar.
    value_ = std::isnan(value) ? minimum_ : std::clamp(value, minimum_, maximum_);
    layout();
}

void ProgressBar::setBarWidth(float width) {
    barWidth_ = std::max(0.0f, width);
    layout();
}

void ProgressBar::setPadding(float padding) {
    padding_ = std::max(0.0f, padding);
    layout();
}

void ProgressBar::setBackgroundSkin(std::shared_ptr<DisplayObject> skin) {
    if (background_) {
        removeChild(background_, true);
    }
    background_ = std::move(skin);
    if (background_) {
        addChildAt(background_, 0);
    }
    layout();
}

void ProgressBar::setFillSkin(std::shared_ptr<DisplayObject> skin) {
    if (fill_) {
        removeChild(fill_, true);
    }
    fill_ = std::move(skin);
    if (fill_) {
        addChild(fill_);
    }
    layout();
}

float ProgressBar::fillWidth() const {
    const float range = maximum_ - minimum_;
    const float share = range > 0.0f ? (value_ - minimum_) / range : 0.0f;
    return std::max(0.0f, barWidth_ - 2.0f * padding_) * share;
}

void ProgressBar::layout() {
    if (background_) {
        background_->setPosition(0.0f, 0.0f);
        background_->setWidth(barWidth_);
    }
    if (fill_) {
        const float width = fillWidth();
        fill_->setPosition(padding_, padding_);
        // A skin with rounded ends cannot shrink to nothing; it disappears instead.
        fill_->setVisible(width > 0.0f);
        if (width > 0.0f) {
            fill_->setWidth(width);
        }
    }
}

}  // namespace engine
