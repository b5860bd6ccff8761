/*
 * Draws one pay line as an atlas picture that starts invisible and changes only in opacity,
 * through tweens on the shared juggler.
 */
#include "SlotMachine/BetLine.h"

#include <string>

#include "SlotMachineSingleton.h"
#include "common/GameServices.h"
#include "engine/display/Image.h"

BetLine::BetLine(const Positions& positions) : positions_(positions) {
    auto picture = engine::Image::create(
        SlotMachineSingleton::getInstance().assetManager().getTexture(pictureName(positions)));
    picture->setPivot(0.0f, picture->height() / 2.0f);
    addChild(picture);
    setAlpha(0.0f);
}

std::string BetLine::pictureName(const Positions& positions) {
    // Positions {2, 5, 8} give "bet_line_258".
    std::string name = "bet_line_";
    for (const int position : positions) {
        name += std::to_string(position);
    }
    return name;
}

void BetLine::fadeTo(bool shown, double duration, double delay) {
    auto& juggler = GameServices::juggler();
    const auto self = std::static_pointer_cast<BetLine>(shared_from_this());
    juggler.removeTweens(self);
    juggler.tween(self, duration).fadeTo(shown ? 1.0f : 0.0f).delay(delay);
}

void BetLine::destroy() {
    // A fade may still be running on this sprite, so it is stopped before the teardown.
    GameServices::juggler().removeTweens(shared_from_this());
    engine::Sprite::destroy();
}
