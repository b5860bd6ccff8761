/*
 * Lays a veil, a centred hand and a touch listener into one sprite, then has the juggler fade the
 * whole sprite out. Both ways out, a touch and the end of the fade, meet in remove(), which
 * destroys the sprite before taking it from its parent.
 */
#include "social/FriendPickerHint.h"

#include "Assets.h"
#include "GameDisplayHelpers.h"
#include "common/GameServices.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/TouchEvent.h"

FriendPickerHint::FriendPickerHint(float width, float height) {
    auto veil = engine::Quad::create(width, height, 0x000000);
    veil->setAlpha(kVeilOpacity);
    addChild(veil);
    auto hand = engine::Image::create(Assets::GetTexture("icon_hand_scroll"));
    GameDisplayHelpers::SetPivotPointToCenter(*hand);
    hand->setPosition(width / 2.0f, height / 2.0f);
    addChild(hand);
    touched_ =
        addEventListener<engine::TouchEvent>(engine::TouchEvent::TOUCH, [this](engine::TouchEvent& event) {
            if (event.getTouch(this, engine::TouchPhase::Began)) {
                remove();
            }
        });
}

std::shared_ptr<FriendPickerHint> FriendPickerHint::create(float width, float height) {
    auto hint = std::make_shared<FriendPickerHint>(width, height);
    // The fade cannot start in the constructor: shared_from_this() needs a shared_ptr that already
    // owns the object.
    hint->startFading();
    return hint;
}

void FriendPickerHint::startFading() {
    // Left untouched, the hint goes 1.75 + 0.75 = 2.5 seconds after this call.
    GameServices::juggler()
        .tween(std::static_pointer_cast<FriendPickerHint>(shared_from_this()), kFadeSeconds)
        .delay(kFadeDelaySeconds)
        .fadeTo(0.0f)
        .onComplete(weak_from_this(), [this] { remove(); });
}

void FriendPickerHint::remove() {
    // Removing may release the last reference; finish the work first.
    const auto self = shared_from_this();
    destroy();
    removeFromParent();
}

void FriendPickerHint::destroy() {
    touched_.cancel();
    // After a touch the tween may still be waiting or running, so it is dropped with the listener.
    GameServices::juggler().removeAllOf(weak_from_this());
    engine::Sprite::destroy();
}
