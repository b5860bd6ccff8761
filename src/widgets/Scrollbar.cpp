/*
 * Keeps a thumb and a scroll container in step both ways. A drag enters through onThumbTouch,
 * which turns the thumb's place into a scroll position; a SCROLL event enters through onScroll,
 * which turns the position back into a place. Both measure against thumbTravel, so the two
 * conversions agree.
 */
#include "widgets/Scrollbar.h"

#include <algorithm>

#include "GameDisplayHelpers.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/controls/ScrollContainer.h"
#include "engine/display/Quad.h"
#include "engine/display/TouchEvent.h"

Scrollbar::Scrollbar()
    : track_(GameDisplayHelpers::drawRectangle(0xDDDDDD, static_cast<int>(kWidth),
                                               static_cast<int>(kTrackHeight))),
      thumb_(GameDisplayHelpers::drawRectangle(0x777777, static_cast<int>(kThumbSize),
                                               static_cast<int>(kThumbSize))) {
    track_->setX(-kWidth / 2.0f);
    thumb_->setX(-kThumbSize / 2.0f);
    addChild(track_);
    addChild(thumb_);
    thumbTouched_ = thumb_->addEventListener<engine::TouchEvent>(
        engine::TouchEvent::TOUCH, [this](engine::TouchEvent& event) { onThumbTouch(event); });
}

void Scrollbar::setScrollContainer(std::shared_ptr<engine::ScrollContainer> container) {
    // Cancelled before the container changes, so that the previous one can no longer move the
    // thumb.
    scrolled_.cancel();
    container_ = std::move(container);
    if (!container_) {
        return;
    }
    scrolled_ =
        container_->addEventListener(engine::ScrollContainer::SCROLL, [this](engine::Event&) { onScroll(); });
    // Must come before onScroll, which places the thumb by the track's height.
    track_->setSize(kWidth, container_->viewHeight());
    onScroll();
    // Hidden for a moment while the container settles, then shown again if still bound.
    setVisible(false);
    // The bar may be unbound during the delay, hence the second look at container_ inside the
    // call.
    GameServices::juggler().delayedCall(weak_from_this(), kRevealDelay, [this] {
        if (container_) {
            setVisible(true);
        }
    });
}

float Scrollbar::thumbTravel() const {
    // A track of 100 and a thumb of 20 leave 80. A track shorter than the thumb gives 0, which
    // onThumbTouch checks before it divides.
    return std::max(0.0f, track_->quadHeight() - kThumbSize);
}

void Scrollbar::onThumbTouch(engine::TouchEvent& event) {
    const auto touch = event.getTouch(thumb_.get());
    if (!touch) {
        return;
    }
    if (touch->phase() == engine::TouchPhase::Began && container_) {
        container_->stopScrolling();
    }
    if (touch->phase() == engine::TouchPhase::Moved) {
        // Half a thumb is taken off so that the finger holds its middle.
        thumb_->setY(touch->getLocation(this).y - kThumbSize / 2.0f);
    }
    const float travel = thumbTravel();
    // The clamp keeps the share within 0 to 1: with a travel of 80, a thumb at 20 and a largest
    // position of 400, the container goes to 100.
    thumb_->setY(std::clamp(thumb_->y(), 0.0f, travel));
    if (container_ && travel > 0.0f) {
        container_->setVerticalScrollPosition(container_->maxVerticalScrollPosition() *
                                              (thumb_->y() / travel));
    }
}

void Scrollbar::onScroll() {
    if (!container_) {
        return;
    }
    const float largest = container_->maxVerticalScrollPosition();
    // A largest position of 0 leaves nothing to scroll, so the thumb rests at the top and no
    // division by zero happens.
    const float share = largest > 0.0f ? container_->verticalScrollPosition() / largest : 0.0f;
    thumb_->setY(std::clamp(share, 0.0f, 1.0f) * thumbTravel());
}

void Scrollbar::destroy() {
    scrolled_.cancel();
    thumbTouched_.cancel();
    container_.reset();
    if (thumb_) {
        thumb_->removeFromParent(true);
    }
    GameServices::juggler().removeAllOf(weak_from_this());
    engine::Sprite::destroy();
}
