/*
 * Plays two short effects on layers supplied by the caller: a shower of stars and a line of text
 * that drops in and fades. Both functions return at once and leave the rest to the shared juggler,
 * whose callbacks hold the layers only weakly. Each effect removes its own objects when it ends.
 */
#include "Leaderboard/LeaderboardMovingUp.h"

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"

namespace {

constexpr float kTextWidth = 185.0f;
constexpr float kTextHeight = 30.0f;
constexpr float kTextSize = 25.0f;

// Draws from whole-number bounds; callers wanting fractions divide the result, as with 4 to 5
// tenths for the scale.
float drawn(int min, int max) {
    return static_cast<float>(GameHelpers::RandomBetween(min, max));
}

}  // namespace

void LeaderboardMovingUp::dropStars(const std::shared_ptr<engine::Sprite>& starLayer, float middle,
                                    float width) {
    auto& juggler = GameServices::juggler();
    const std::weak_ptr<engine::Sprite> layer = starLayer;
    // Stars land up to half the spread either side of `middle`: a spread of 100 gives -50 to +50.
    // The width must exceed `kStarMargin`, or the range turns negative.
    const float spread = width - kStarMargin;
    for (int i = 0; i < kStarCount; ++i) {
        auto star = engine::Image::create(Assets::GetTexture("star"));
        GameDisplayHelpers::SetPivotPointToCenter(*star);
        star->setScale(drawn(4, 5) / 10.0f);
        star->setPosition(middle + drawn(0, static_cast<int>(spread)) - spread / 2.0f, kStarY);
        const double delay = drawn(0, 6) / 10.0;
        const float fall = drawn(40, 70);
        const float turn = drawn(-180, 180);
        // The star joins the layer only after its delay, up to 0.6 seconds; until then this
        // callback owns it. If the layer has gone by then, the star is dropped unseen.
        juggler.delayedCall(layer, delay, [layer, star, fall, turn] {
            const auto shown = layer.lock();
            if (!shown) {
                return;
            }
            auto& later = GameServices::juggler();
            shown->addChild(star);
            later.tween(star, kStarFallSeconds).yBy(fall).rotateTo(turn);
            later.tween(star, kStarFadeSeconds).delay(kStarFadeAfter).fadeTo(0.0f);
            // `kStarLife` has to cover the fade's delay and duration, or the star would vanish
            // while still visible.
            later.delayedCall(layer, kStarLife, [star] { star->removeFromParent(true); });
        });
    }
}

void LeaderboardMovingUp::showEncouragement(const std::shared_ptr<engine::Sprite>& encouragementLayer,
                                            float middle, const std::string& text) {
    auto field = engine::TextField::create(kTextWidth, kTextHeight, text,
                                           std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE_NORMAL),
                                           kTextSize, GameConstants::COLOR_PLATINUM);
    field->setHorizontalAlign(engine::HorizontalAlign::Center);
    // Shrinks a text too long for the box so that it does not get cut off.
    field->setAutoScale(true);
    field->setTouchable(false);
    GameDisplayHelpers::SetPivotPointToCenter(*field);
    field->setPosition(middle, kTextY);
    encouragementLayer->addChild(field);
    auto& juggler = GameServices::juggler();
    // The drop is relative, so the position must be set before it; the text comes to rest at
    // `kTextY + kTextDrop`.
    juggler.tween(field, kTextDropSeconds, engine::Ease::quartOut).yBy(kTextDrop);
    // The callback holds the field weakly, so it does not keep alive a field whose layer has been
    // taken down early.
    const std::weak_ptr<engine::TextField> fading = field;
    juggler.tween(field, kTextFadeSeconds)
        .delay(kTextFadeAfter)
        .fadeTo(0.0f)
        .onComplete(std::weak_ptr<engine::Sprite>(encouragementLayer), [fading] {
            if (const auto done = fading.lock()) {
                done->removeFromParent(true);
            }
        });
}
