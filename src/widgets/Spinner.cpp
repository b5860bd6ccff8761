/*
 * Makes an image whose turning is an endless tween in the shared juggler, so its owner needs no
 * per-frame work and only hands the image back to end the turn.
 */
#include "widgets/Spinner.h"

#include "Assets.h"
#include "GameDisplayHelpers.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"

std::shared_ptr<engine::Image> Spinner::create() {
    auto spinner = engine::Image::create(Assets::GetTexture("fb_connecting_spinner2"));
    GameDisplayHelpers::SetPivotPointToCenter(*spinner);
    // 0 and 360 degrees look the same, so restarting each turn from 0 is seamless.
    GameServices::juggler()
        .tween(spinner, kTurnSeconds, engine::Ease::linear)
        .rotateTo(360.0f)
        .repeat(engine::Tween::forever);
    return spinner;
}

void Spinner::stop(const std::shared_ptr<engine::Image>& spinner) {
    // Null is skipped, so an owner may call this after letting go of its image.
    if (spinner) {
        GameServices::juggler().removeTweens(spinner);
    }
}
