/*
 * Turns touches on a picture into a TRIGGERED event and shows the pressed and disabled looks. The
 * face and the optional caption sit in one inner sprite, so scaling, shifting or fading contents_
 * changes both and leaves the button's own position, scale and alpha to the caller. onTouch()
 * drives the state: Began presses, a drag too far away or a scroll releases, and Ended triggers
 * only if the press has lasted until then. The caption field is created by the first setter that
 * needs it.
 */
#include "engine/controls/Button.h"

#include <algorithm>

#include "engine/controls/ScrollContainer.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/TouchEvent.h"
#include "engine/text/TextField.h"
#include "engine/textures/Texture.h"

namespace engine {

namespace {

// text() returns a reference, so a button without a caption needs an empty string that outlives
// the call.
const std::string kNoText;

}  // namespace

std::shared_ptr<Button> Button::create(std::shared_ptr<Texture> upState, std::string text,
                                       std::shared_ptr<Texture> downState) {
    return std::make_shared<Button>(std::move(upState), std::move(text), std::move(downState));
}

Button::Button(std::shared_ptr<Texture> upState, std::string text, std::shared_ptr<Texture> downState)
    : contents_(Sprite::create()),
      face_(Image::create(upState)),
      upState_(std::move(upState)),
      downState_(std::move(downState)) {
    DisplayObjectContainer::addChild(contents_);
    contents_->addChild(face_);
    if (!text.empty()) {
        setText(std::move(text));
    }
    touchSubscription_ =
        addEventListener<TouchEvent>(TouchEvent::TOUCH, [this](TouchEvent& event) { onTouch(event); });
}

void Button::setUpState(std::shared_ptr<Texture> texture) {
    upState_ = std::move(texture);
    // A pressed button with a down texture keeps showing it; release() then puts on the new up
    // texture.
    if (!pressed_ || !downState_) {
        face_->setTexture(upState_);
    }
    face_->readjustSize();
    placeCaption();
}

const std::string& Button::text() const {
    return caption_ ? caption_->text() : kNoText;
}

std::shared_ptr<TextField> Button::ensureCaption() {
    if (!caption_) {
        caption_ = TextField::create(face_->quadWidth(), face_->quadHeight(), "", "Helvetica", 12, 0x000000);
        caption_->setTouchable(false);
        contents_->addChild(caption_);
        // Picks up bounds and offsets set before there was a caption. It has to follow the
        // assignment to caption_, as placeCaption() returns early while that is null.
        placeCaption();
    }
    return caption_;
}

void Button::placeCaption() {
    if (!caption_) {
        return;
    }
    // Bounds given by setTextBounds() win; without them the box covers the face at its current
    // size. The offset moves the box but does not resize it.
    const Rectangle bounds =
        textBounds_.value_or(Rectangle{0.0f, 0.0f, face_->quadWidth(), face_->quadHeight()});
    caption_->setBoxSize(bounds.width, bounds.height);
    caption_->setPosition(bounds.x + textOffsetX_, bounds.y + textOffsetY_);
}

void Button::setText(std::string text) {
    ensureCaption()->setText(std::move(text));
}
void Button::setFontName(std::string fontName) {
    ensureCaption()->setFontName(std::move(fontName));
}
void Button::setFontSize(float size) {
    ensureCaption()->setFontSize(size);
}
void Button::setFontColor(std::uint32_t color) {
    ensureCaption()->setColor(color);
}

void Button::setTextAlign(HorizontalAlign horizontal, VerticalAlign vertical) {
    const auto caption = ensureCaption();
    caption->setHorizontalAlign(horizontal);
    caption->setVerticalAlign(vertical);
}

void Button::setTextBounds(const Rectangle& bounds) {
    textBounds_ = bounds;
    placeCaption();
}

void Button::setTextOffset(float x, float y) {
    textOffsetX_ = x;
    textOffsetY_ = y;
    placeCaption();
}

void Button::setColor(std::uint32_t color) {
    face_->setColor(color);
}
std::uint32_t Button::color() const {
    return face_->color();
}

void Button::setAlphaWhenDisabled(float alpha) {
    alphaWhenDisabled_ = alpha;
    // An enabled button only remembers the value, and setEnabled(false) applies it later.
    if (!enabled_) {
        contents_->setAlpha(alpha);
    }
}

void Button::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    if (!enabled) {
        // Ends a press in progress. The Ended phase of that touch then finds pressed_ false and
        // triggers nothing, even if the button has been enabled again by then.
        release();
    }
    contents_->setAlpha(enabled ? 1.0f : alphaWhenDisabled_);
}

bool Button::isTouchOutside(const Touch& touch) const {
    // The area and the touch must be in the same space for the comparison; with a parent,
    // kMaxDragDistance therefore counts in the parent's units.
    const DisplayObject* space = parent() ? static_cast<const DisplayObject*>(parent()) : this;
    const Rectangle area = getBounds(space);
    const Point location = touch.getLocation(space);
    // How far the touch lies beyond the area on this axis, 0 when within it. For an area from 100
    // to 200, x = 90 gives max(-(-10), 0, -110) = 10 and x = 230 gives 30.
    const float dx = std::max({area.left() - location.x, 0.0f, location.x - area.right()});
    const float dy = std::max({area.top() - location.y, 0.0f, location.y - area.bottom()});
    return dx > kMaxDragDistance || dy > kMaxDragDistance;
}

void Button::press() {
    pressed_ = true;
    // A down texture takes precedence; the button shrinks only when it has none.
    if (downState_) {
        face_->setTexture(downState_);
    } else if (scaleWhenDown_ != 1.0f) {
        const float width = face_->quadWidth();
        const float height = face_->quadHeight();
        contents_->setScale(scaleWhenDown_);
        // Moves by half of what the scaling takes off, which keeps the middle in place: at scale
        // 0.9 a face 100 wide shrinks to 90 and shifts by 5.
        contents_->setPosition((1.0f - scaleWhenDown_) / 2.0f * width,
                               (1.0f - scaleWhenDown_) / 2.0f * height);
    }
}

void Button::release() {
    pressed_ = false;
    face_->setTexture(upState_);
    contents_->setScale(1.0f);
    contents_->setPosition(0.0f, 0.0f);
}

void Button::onTouch(TouchEvent& event) {
    if (!enabled_) {
        return;
    }
    const auto touch = event.getTouch(this);
    if (!touch) {
        return;
    }
    switch (touch->phase()) {
        case TouchPhase::Began:
            if (!pressed_) {
                press();
            }
            break;
        case TouchPhase::Moved:
            // A touch released here cannot press again, since only Began calls press(); sliding
            // back onto the button and lifting the finger triggers nothing.
            if (pressed_ && (isTouchOutside(*touch) || ScrollContainer::isDraggedAbove(*this))) {
                release();
            }
            break;
        case TouchPhase::Ended:
            if (pressed_) {
                // Comes before the distance test, so the area is measured with contents_ back at
                // scale 1, and the normal look returns even when nothing is triggered.
                release();
                if (isTouchOutside(*touch) || ScrollContainer::isDraggedAbove(*this)) {
                    break;
                }
                // A listener may close whatever holds this button; stay alive until it returns.
                const auto self = shared_from_this();
                dispatchEventWith(Event::TRIGGERED, true);
            }
            break;
        case TouchPhase::Stationary:
            break;
    }
}

void Button::destroy() {
    // Cancelled first, so no touch reaches onTouch() once the base class starts its own destroy().
    touchSubscription_.cancel();
    pressed_ = false;
    DisplayObjectContainer::destroy();
}

}  // namespace engine
