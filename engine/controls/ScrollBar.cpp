#include "engine/controls/ScrollBar.h"

#include <algorithm>

#include "engine/controls/ScrollContainer.h"
#include "engine/display/Quad.h"
#include "engine/display/TouchEvent.h"

namespace engine {

ScrollBar::ScrollBar(float barWidth, float thumbHeight)
    : barWidth_(barWidth), thumbHeight_(thumbHeight), trackHeight_(thumbHeight) {
    setTrackSkin(Quad::create(barWidth_, trackHeight_, kTrackColor));
    setThumbSkin(Quad::create(barWidth_, thumbHeight_, kThumbColor));
    touchSubscription_ =
        addEventListener<TouchEvent>(TouchEvent::TOUCH, [this](TouchEvent& event) { onThumbTouch(event); });
}

void ScrollBar::setScrollContainer(const std::shared_ptr<ScrollContainer>& container) {
    scrollSubscription_.cancel();
    container_ = container;
    touchId_ = -1;
    if (container) {
        scrollSubscription_ =
            container->addEventListener(ScrollContainer::SCROLL, [this](Event&) { refresh(); });
    }
    refresh();
}

void ScrollBar::setTrackSkin(std::shared_ptr<DisplayObject> skin) {
    if (track_) {
        removeChild(track_, true);
    }
    track_ = std::move(skin);
    if (track_) {
        addChildAt(track_, 0);
    }
    layoutSkins();
}

void ScrollBar::setThumbSkin(std::shared_ptr<DisplayObject> skin) {
    if (thumb_) {
        removeChild(thumb_, true);
    }
    thumb_ = std::move(skin);
    if (thumb_) {
        addChild(thumb_);
    }
    layoutSkins();
}

float ScrollBar::thumbTravel() const {
    return std::max(0.0f, trackHeight_ - thumbHeight_);
}

void ScrollBar::layoutSkins() {
    if (track_) {
        track_->setPosition(0.0f, 0.0f);
        track_->setWidth(barWidth_);
        track_->setHeight(trackHeight_);
    }
    if (thumb_) {
        thumb_->setWidth(barWidth_);
        thumb_->setHeight(std::min(thumbHeight_, trackHeight_));
        thumb_->setPosition(0.0f, thumbTop_);
    }
}

void ScrollBar::placeThumb(float top) {
    thumbTop_ = std::clamp(top, 0.0f, thumbTravel());
    if (thumb_) {
        thumb_->setY(thumbTop_);
    }
}

void ScrollBar::refresh() {
    const auto container = container_.lock();
    if (!container) {
        layoutSkins();
        return;
    }
    trackHeight_ = std::max(container->viewHeight(), thumbHeight_);
    const float maximum = container->maxVerticalScrollPosition();
    // Pulled past an edge, the thumb waits at the end of its track.
    const float share = maximum > 0.0f ? container->verticalScrollPosition() / maximum : 0.0f;
    thumbTop_ = std::clamp(share, 0.0f, 1.0f) * thumbTravel();
    layoutSkins();
}

void ScrollBar::onThumbTouch(TouchEvent& event) {
    if (touchId_ < 0) {
        const auto began = thumb_ ? event.getTouch(thumb_.get(), TouchPhase::Began) : nullptr;
        if (!began) {
            return;
        }
        touchId_ = began->id();
        // Held where it was grabbed, so the thumb does not jump under the finger.
        grabOffset_ = began->getLocation(this).y - thumbTop_;
        if (const auto container = container_.lock()) {
            container->stopScrolling();
        }
        return;
    }
    const auto touch = event.getTouch(this, std::nullopt, touchId_);
    if (!touch) {
        return;
    }
    if (touch->phase() == TouchPhase::Ended) {
        touchId_ = -1;
        return;
    }
    if (touch->phase() != TouchPhase::Moved) {
        return;
    }
    placeThumb(touch->getLocation(this).y - grabOffset_);
    if (const auto container = container_.lock(); container && thumbTravel() > 0.0f) {
        // The container's scroll event places the thumb again, at the same spot.
        container->setVerticalScrollPosition(container->maxVerticalScrollPosition() * thumbTop_ /
                                             thumbTravel());
    }
}

void ScrollBar::destroy() {
    scrollSubscription_.cancel();
    touchSubscription_.cancel();
    container_.reset();
    DisplayObjectContainer::destroy();
}

}  // namespace engine
