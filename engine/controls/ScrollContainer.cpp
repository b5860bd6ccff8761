/*
 * Scrolls a content layer behind a fixed clip rectangle by setting the layer's y to the negative
 * of the scroll position. Touch events turn finger movement into positions and, at release, into a
 * velocity, and the frame handler then plays out the fling and the spring back to an edge. Both
 * paths and the setters end in applyPosition, which moves the layer, updates child visibility and
 * reports the change. While a drag is on, the frame handler only advances the clock, so finger and
 * animation do not pull against each other.
 */
#include "engine/controls/ScrollContainer.h"

#include <algorithm>
#include <cmath>

#include "engine/display/EnterFrameEvent.h"
#include "engine/display/Sprite.h"
#include "engine/display/TouchEvent.h"

namespace engine {

namespace {

// Pulling past an edge moves the content only a third as far as the finger.
constexpr float kEdgeResistance = 0.33f;
// A fling keeps this share of its speed every 1/20 s.
constexpr float kFlingDecayPerTwentieth = 0.857375f;
// In points per second. The decay only shrinks the speed by a share, so without this limit a fling
// would creep on.
constexpr float kStopSpeed = 8.0f;
// Past an edge the spring closes this share of the gap per 1/60 s.
constexpr float kSpringFactorPerFrame = 0.18f;
// In seconds. The release speed comes from about this much recent movement, not from the whole
// drag.
constexpr float kVelocityWindow = 0.1f;
constexpr float kMaxFlingSpeed = 4000.0f;
// A finger that lifts slower than this places the content instead of throwing it.
constexpr float kMinFlingSpeed = 200.0f;

}  // namespace

ScrollContainer::ScrollContainer(float viewWidth, float viewHeight)
    : content_(Sprite::create()), viewWidth_(viewWidth), viewHeight_(viewHeight) {
    // Goes straight to the base class, because the layer is the container's own child while later
    // children go inside the layer.
    DisplayObjectContainer::addChild(content_);
    setClipRect(Rectangle{0.0f, 0.0f, viewWidth_, viewHeight_});
    touchSubscription_ =
        addEventListener<TouchEvent>(TouchEvent::TOUCH, [this](TouchEvent& event) { onTouch(event); });
    frameSubscription_ = addEventListener<EnterFrameEvent>(
        Event::ENTER_FRAME, [this](EnterFrameEvent& event) { onEnterFrame(event.passedTime()); });
}

void ScrollContainer::addChild(std::shared_ptr<DisplayObject> child) {
    // The layer must stay a direct child of the container; adding it to itself would close a loop
    // in the display tree.
    if (child == content_) {
        DisplayObjectContainer::addChild(std::move(child));
    } else {
        content_->addChild(std::move(child));
        updateChildVisibility();
    }
}

void ScrollContainer::setViewSize(float width, float height) {
    viewWidth_ = width;
    viewHeight_ = height;
    setClipRect(Rectangle{0.0f, 0.0f, viewWidth_, viewHeight_});
    // A taller view lowers the maximum: content 1000 high at position 700 moves to 600 when the
    // view grows from 300 to 400.
    applyPosition(std::clamp(position_, 0.0f, maxVerticalScrollPosition()));
}

float ScrollContainer::maxVerticalScrollPosition() const {
    // Measured in the content's own space, so the scroll offset does not enter the result. A
    // bottom at 500 in a view of 300 gives 200; content shorter than the view gives 0.
    const Rectangle bounds = content_->getBounds(content_.get());
    return std::max(0.0f, bounds.bottom() - viewHeight_);
}

void ScrollContainer::stopScrolling() {
    velocity_ = 0.0f;
    springing_ = false;
}

void ScrollContainer::setVerticalScrollPosition(float position) {
    // Without this the next frame would carry a running fling or spring on from the new position.
    stopScrolling();
    applyPosition(std::clamp(position, 0.0f, maxVerticalScrollPosition()));
}

void ScrollContainer::setHidesChildrenOutsideView(bool hides) {
    hidesOutside_ = hides;
    if (!hides) {
        // updateChildVisibility() returns early once hiding is off, so the children have to be
        // shown here. This also shows children that were hidden for another reason.
        for (const auto& child : content_->children()) {
            child->setVisible(true);
        }
    }
    updateChildVisibility();
}

void ScrollContainer::applyPosition(float position) {
    // The layer's y is compared as well, since callers can move it through content(). When both
    // match, no event is sent.
    if (position == position_ && content_->y() == -position) {
        return;
    }
    position_ = position;
    content_->setY(-position);
    updateChildVisibility();
    // A listener may drop the last reference to this container.
    const auto self = shared_from_this();
    // Sent last, so that a listener finds the position, the layer and the children's visibility
    // already up to date.
    dispatchEventWith(SCROLL, false, position_);
}

void ScrollContainer::updateChildVisibility() {
    if (!hidesOutside_) {
        return;
    }
    for (const auto& child : content_->children()) {
        const Rectangle bounds = child->bounds();  // in the content's space
        const float top = bounds.top() - position_;
        const float bottom = bounds.bottom() - position_;
        // Touching an edge counts as showing. At position 100 a child from 50 to 90 has its bottom
        // at -10 and is hidden; one from 50 to 100 ends at 0 and stays.
        child->setVisible(bottom >= 0.0f && top <= viewHeight_);
    }
}

bool ScrollContainer::isDraggedAbove(const DisplayObject& object) {
    // Starts at the parent, so a container's own drag does not count for itself, and goes on to
    // the root, so nested containers are all asked.
    for (const DisplayObject* node = object.parent(); node; node = node->parent()) {
        if (const auto* scroller = dynamic_cast<const ScrollContainer*>(node);
            scroller && scroller->dragging_) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<DisplayObject> ScrollContainer::hitTest(Point localPoint) {
    if (!visible() || !touchable()) {
        return nullptr;
    }
    // Children come first, so that buttons and inputs in the content still get their touches; the
    // bare view is the fallback.
    if (auto hit = hitTestChildren(localPoint)) {
        return hit;
    }
    return hitTestRect(localPoint, {0.0f, 0.0f, viewWidth_, viewHeight_});
}

void ScrollContainer::releaseDrag() {
    touchId_ = -1;
    dragging_ = false;
    samples_.clear();
}

void ScrollContainer::onTouch(TouchEvent& event) {
    // One finger is followed at a time: until the touch in touchId_ ends, a further finger starts
    // nothing.
    if (touchId_ < 0) {
        const auto began = event.getTouch(this, TouchPhase::Began);
        if (!began) {
            return;
        }
        touchId_ = began->id();
        touchStartY_ = began->getLocation(this).y;
        positionAtTouch_ = position_;
        // A finger on a moving list stops it where it is.
        if (isMoving()) {
            stopScrolling();
            // A touch during a spring back can find the content past an edge; from -20 it goes
            // straight to 0, and the drag must then count from there.
            applyPosition(std::clamp(position_, 0.0f, maxVerticalScrollPosition()));
            positionAtTouch_ = position_;
        }
        samples_ = {{clock_, touchStartY_}};
        return;
    }
    const auto touch = event.getTouch(this, std::nullopt, touchId_);
    if (!touch) {
        return;
    }
    const float y = touch->getLocation(this).y;
    if (touch->phase() == TouchPhase::Moved) {
        // The drag starts from the point where the tolerance is passed, so the content does not
        // jump. With a start at y 100 and a tolerance of 6, a move to 93 begins the drag in place,
        // and going on to 90 scrolls by 3.
        if (!dragging_ && std::fabs(y - touchStartY_) >= dragTolerance_) {
            dragging_ = true;
            touchStartY_ = y;
            positionAtTouch_ = position_;
        }
        if (dragging_) {
            float target = positionAtTouch_ - (y - touchStartY_);
            const float maximum = maxVerticalScrollPosition();
            // The resistance applies only to the part past the edge: a target of -30 becomes -9.9,
            // and with a maximum of 200 a target of 260 becomes 219.8.
            if (target < 0.0f) {
                target *= kEdgeResistance;
            } else if (target > maximum) {
                target = maximum + (target - maximum) * kEdgeResistance;
            }
            applyPosition(target);
        }
        samples_.push_back({clock_, y});
        // Two samples stay however old they are, because the speed needs a pair.
        while (samples_.size() > 2 && clock_ - samples_.front().time > kVelocityWindow) {
            samples_.pop_front();
        }
    } else if (touch->phase() == TouchPhase::Ended) {
        if (dragging_ && samples_.size() >= 2) {
            const Sample& first = samples_.front();
            const Sample& last = samples_.back();
            const double elapsed = last.time - first.time;
            // Samples taken between two frames carry the same clock value; with no time between
            // them there is no speed to work out.
            if (elapsed > 0.0) {
                // Negated because a finger moving up scrolls down the content: from y 200 to 140
                // in 0.1 s gives 600 points per second.
                const float speed = static_cast<float>(-(last.y - first.y) / elapsed);
                velocity_ = std::fabs(speed) < kMinFlingSpeed
                                ? 0.0f
                                : std::clamp(speed, -kMaxFlingSpeed, kMaxFlingSpeed);
            }
        }
        springing_ = position_ < 0.0f || position_ > maxVerticalScrollPosition();
        // Comes after the speed is worked out, since it clears the samples and the dragging flag.
        releaseDrag();
    }
}

void ScrollContainer::onEnterFrame(double seconds) {
    // Advances during a drag too, because the touch samples take their times from it.
    clock_ += seconds;
    if (dragging_ || seconds <= 0.0) {
        return;
    }
    const float maximum = maxVerticalScrollPosition();
    float position = position_;
    if (velocity_ != 0.0f) {
        position += velocity_ * static_cast<float>(seconds);
        // The exponent follows the frame time, so the speed decays alike at any frame rate: 1000
        // becomes about 857 after 0.05 s, in one step or in two.
        velocity_ *= std::pow(kFlingDecayPerTwentieth, static_cast<float>(seconds) * 20.0f);
        if (position < 0.0f || position > maximum) {
            // Running into an edge ends the fling and lets the spring bring it back.
            velocity_ = 0.0f;
            springing_ = true;
        } else if (std::fabs(velocity_) < kStopSpeed) {
            velocity_ = 0.0f;
        }
    }
    if (springing_) {
        const float edge = std::clamp(position, 0.0f, maximum);
        // At 1/60 s this is 0.82, so a gap of 50 shrinks to 41; a frame twice as long keeps 0.82
        // squared.
        const float keep = std::pow(1.0f - kSpringFactorPerFrame, static_cast<float>(seconds) * 60.0f);
        position = edge + (position - edge) * keep;
        // The gap only shrinks by a share, so the last half point is closed at once to end the
        // spring.
        if (std::fabs(position - edge) < 0.5f) {
            position = edge;
            springing_ = false;
        }
    }
    // Fling and spring worked on a local copy, so a frame sends at most one scroll event from
    // here, and none when nothing moved.
    applyPosition(position);
}

void ScrollContainer::destroy() {
    touchSubscription_.cancel();
    frameSubscription_.cancel();
    stopScrolling();
    releaseDrag();
    DisplayObjectContainer::destroy();
}

}  // namespace engine
