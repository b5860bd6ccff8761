/*
 * Throws short-lived star pictures into a container. Both entry points build a centred star that
 * ignores touches, hand it to the parent, and start two tweens on the shared juggler: one that
 * moves or turns the star, and one that fades it and then takes it off its parent. The two tweens
 * change different properties, so they run side by side, and the fade alone decides how long a
 * star lives.
 */
#include "quests/QuestSparkles.h"

#include <cmath>
#include <numbers>

#include "Assets.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "common/GameServices.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"

namespace {

constexpr float kBurstReach = 50.0f;
constexpr double kSparkSeconds = 1.0;
constexpr double kSparkFadeDelay = 0.5;
constexpr double kSparkFadeSeconds = 0.5;
constexpr float kSparkTurn = 80.0f;

// Picks one of the even steps between the bounds: a draw of 40 between 0.5 and 0.8 gives 0.62.
// Equal bounds, as in kStarLanding, give every star the same value.
float randomBetween(float low, float high) {
    constexpr int kSteps = 100;
    return low + (high - low) * static_cast<float>(GameHelpers::RandomBetween(0, kSteps)) / kSteps;
}

std::shared_ptr<engine::Image> starAt(float x, float y, float scale) {
    auto star = engine::Image::create(Assets::GetTexture("star"));
    GameDisplayHelpers::SetPivotPointToCenter(*star);
    star->setX(x);
    star->setY(y);
    star->setScale(scale);
    star->setTouchable(false);
    return star;
}

void fadeAway(const std::shared_ptr<engine::Image>& star, double delay, double seconds) {
    GameServices::juggler()
        .tween(star, seconds, engine::Ease::linear)
        .fadeTo(0.0f)
        .delay(delay)
        .onComplete(star, [weak = std::weak_ptr(star)] {
            // The weak pointer keeps this callback from holding the star alive; a star already
            // gone leaves nothing to remove.
            if (const auto gone = weak.lock()) {
                gone->removeFromParent(true);
            }
        });
}

}  // namespace

void QuestSparkles::burst(engine::DisplayObjectContainer& parent, float x, float y, const Burst& burst) {
    for (int i = 0; i < burst.count; ++i) {
        auto star = starAt(x, y, randomBetween(burst.minScale, burst.maxScale));
        float dx = 0.0f;
        float dy = 0.0f;
        if (burst.radial) {
            star->setRotation(static_cast<float>(GameHelpers::RandomBetween(0, 360)));
            const double angle = GameHelpers::RandomBetween(1, 360) * std::numbers::pi / 180.0;
            dx = kBurstReach * static_cast<float>(std::cos(angle));
            dy = kBurstReach * static_cast<float>(std::sin(angle));
        } else {
            const int reach = static_cast<int>(kBurstReach);
            // Each axis is drawn on its own, so the stars fill a square and one in a corner
            // travels about 70, not 50.
            dx = static_cast<float>(GameHelpers::RandomBetween(-reach, reach));
            dy = static_cast<float>(GameHelpers::RandomBetween(-reach, reach));
        }
        parent.addChild(star);
        const int turn = static_cast<int>(burst.maxTurn);
        GameServices::juggler()
            .tween(star, burst.seconds, engine::Ease::quadOut)
            .moveBy(dx, dy)
            .rotateBy(static_cast<float>(GameHelpers::RandomBetween(-turn, turn)));
        // With kStarLanding the fade starts at 0.5 s, before the 0.6 s move ends, and the star
        // goes at 0.7 s.
        fadeAway(star, burst.fadeDelay, burst.fadeSeconds);
    }
}

void QuestSparkles::shedSpark(engine::DisplayObjectContainer& parent, float x, float y, int belowIndex) {
    auto spark = starAt(x, y, randomBetween(0.3f, 0.6f));
    spark->setRotation(static_cast<float>(GameHelpers::RandomBetween(0, 360)));
    // A negative index is raised to 0, which puts the spark beneath the parent's other children.
    parent.addChildAt(spark, std::max(0, belowIndex));
    const int turn = static_cast<int>(kSparkTurn);
    GameServices::juggler()
        .tween(spark, kSparkSeconds, engine::Ease::linear)
        .rotateBy(static_cast<float>(GameHelpers::RandomBetween(-turn, turn)));
    fadeAway(spark, kSparkFadeDelay, kSparkFadeSeconds);
}
