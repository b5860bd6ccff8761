/*
 * Shows an amount as centred text on a dark box, slides it down and removes it. The constructor
 * only builds the picture; create starts the slide and the timed end, so a tag made without it
 * stays where it is. destroy stops both, whether the timer or the owner calls it.
 */
#include "SlotMachine/SpentTag.h"

#include <string>

#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Image.h"
#include "engine/text/TextField.h"

namespace {

const engine::Rectangle kRoundedCentre{10.0f, 10.0f, 2.0f, 2.0f};
constexpr engine::Point kPlace{14.0f, 11.0f};
constexpr float kHeight = 22.0f;
constexpr float kPadding = 15.0f;
constexpr float kTextBoxWidth = 200.0f;

}  // namespace

SpentTag::SpentTag(std::int64_t amount) {
    setPosition(kPlace.x, kPlace.y);
    setTouchable(false);
    auto text = engine::TextField::create(
        kTextBoxWidth, kHeight, GameHelpers::AddCommas(static_cast<double>(amount)),
        std::string(GameConstants::FONT_HELVETICA), 12, GameConstants::COLOR_PLATINUM);
    text->setHorizontalAlign(engine::HorizontalAlign::Center);
    GameDisplayHelpers::SetPivotPointToCenter(*text);
    auto box = GameDisplayHelpers::slicedPicture("scale_black_rounded_20", kRoundedCentre);
    // The box follows the measured text, not the 200 wide field: text 40 wide gives a box 55 wide
    // at x -27.5, centred on the text.
    box->setWidth(text->textBounds().width + kPadding);
    box->setHeight(kHeight);
    box->setPosition(-box->width() / 2.0f, -kHeight / 2.0f);
    addChild(box);
    addChild(text);
}

std::shared_ptr<SpentTag> SpentTag::create(std::int64_t amount) {
    auto tag = std::make_shared<SpentTag>(amount);
    auto& juggler = GameServices::juggler();
    juggler.tween(tag, kDropSeconds, engine::Ease::quartOut).yTo(kPlace.y + kDrop);
    // The weak pointer keeps the waiting call from holding the tag alive. Once locked, self holds
    // it through destroy after the parent has let go.
    juggler.delayedCall(tag->alive_.token(), kLifeSeconds, [weak = std::weak_ptr(tag)] {
        if (const auto self = weak.lock()) {
            self->removeFromParent();
            self->destroy();
        }
    });
    return tag;
}

void SpentTag::destroy() {
    alive_.invalidate();
    GameServices::juggler().removeTweens(weak_from_this());
    engine::Sprite::destroy();
}
