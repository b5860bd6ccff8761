/*
 * Turns a held button into a stream of pushes to the map. A press starts a step on each frame that
 * raises the speed and sends a scroll or zoom; release, or sliding off, sends one last amount
 * through the map's stop calls and ends the stepping. The active button and the speed are the
 * whole state of a hold, and push() makes a signed amount of them.
 */
#include "Tower/MapControls.h"

#include <algorithm>

#include "Assets.h"
#include "Tower/MapState.h"
#include "engine/display/Image.h"
#include "engine/display/TouchEvent.h"
#include "engine/events/Event.h"

MapControls::MapControls(std::weak_ptr<MapState> delegate) : delegate_(std::move(delegate)) {
    up_ = addButton("button_move_up", 0, -25, 1);
    down_ = addButton("button_move_down", 0, 25, 1);
    zoomIn_ = addButton("button_zoom_in", 23, 0, 0.8f);
    zoomOut_ = addButton("button_zoom_out", -23, 0, 0.8f);
}

std::shared_ptr<MapControls> MapControls::create(std::weak_ptr<MapState> delegate) {
    return std::make_shared<MapControls>(std::move(delegate));
}

std::shared_ptr<engine::Image> MapControls::addButton(const char* picture, float x, float y, float scale) {
    auto button = engine::Image::create(Assets::GetTexture(picture));
    button->setPivot(button->width() / 2.0f, button->height() / 2.0f);
    button->setPosition(x, y);
    button->setScale(scale);
    addChild(button);
    // A strong pointer in the button's own listener would keep the button alive through itself.
    const std::weak_ptr<engine::Image> held = button;
    buttonTouches_.push_back(button->addEventListener<engine::TouchEvent>(
        engine::TouchEvent::TOUCH, [this, held](engine::TouchEvent& event) {
            if (const auto pressed = held.lock()) {
                onButtonTouch(pressed, event);
            }
        }));
    return button;
}

void MapControls::onButtonTouch(const std::shared_ptr<engine::Image>& button, engine::TouchEvent& event) {
    if (event.getTouch(button.get(), engine::TouchPhase::Began)) {
        activeButton_ = button;
        currSpeed_ = 0.0f;
        frameStep_ = addEventListener(engine::Event::ENTER_FRAME, [this](engine::Event&) { step(); });
        return;
    }
    // After sliding off, the release still arrives here; no button is active by then, so
    // stopHold() tells the map nothing a second time.
    if (event.getTouch(button.get(), engine::TouchPhase::Ended)) {
        stopHold();
        return;
    }
    const auto moved = event.getTouch(button.get(), engine::TouchPhase::Moved);
    if (moved && button == activeButton_ && !button->getBounds(nullptr).contains(moved->globalLocation())) {
        stopHold();  // sliding off the button lets it go
    }
}

// At speed 5, zooming in gives 5 / 500 = 0.01 and zooming out -0.01. Callers check for an active
// button first: after destroy() the buttons are null too, and null would match up_.
std::optional<MapControls::Push> MapControls::push() const {
    if (activeButton_ == up_ || activeButton_ == down_) {
        return Push{true, activeButton_ == up_ ? currSpeed_ : -currSpeed_};
    }
    if (activeButton_ == zoomIn_ || activeButton_ == zoomOut_) {
        const float zoom = currSpeed_ * kZoomPerSpeed;
        return Push{false, activeButton_ == zoomIn_ ? zoom : -zoom};
    }
    return std::nullopt;
}

// The speed grows even while the map ignores the pushes (its touch locked).
void MapControls::step() {
    // From 0 the limit of 10 is reached after about 100 frames.
    currSpeed_ = std::min(currSpeed_ + kSpeedGainPerFrame, MAX_SCROLL_SPEED);
    const auto map = delegate_.lock();
    const auto pushed = activeButton_ ? push() : std::nullopt;
    if (!map || !pushed) {
        return;
    }
    pushed->scroll ? map->mapControlScroll(pushed->amount) : map->mapControlZoom(pushed->amount);
}

void MapControls::stopHold() {
    const auto map = delegate_.lock();
    // Read before the active button is cleared, because push() takes the direction from it.
    const auto pushed = activeButton_ ? push() : std::nullopt;
    if (map && pushed) {
        pushed->scroll ? map->mapControlScrollStopped(pushed->amount)
                       : map->mapControlZoomStopped(pushed->amount);
    }
    activeButton_.reset();
    frameStep_.cancel();
}

void MapControls::destroy() {
    // The listeners capture this widget, so they go before the buttons they serve.
    buttonTouches_.clear();
    frameStep_.cancel();
    for (auto* button : {&up_, &down_, &zoomIn_, &zoomOut_}) {
        if (*button) {
            (*button)->removeFromParent(true);
            button->reset();
        }
    }
    activeButton_.reset();
    delegate_.reset();
    engine::Sprite::destroy();
}
