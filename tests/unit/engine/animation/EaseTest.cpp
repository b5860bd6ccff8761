/*
 * Checks the easing curves as plain functions from progress 0..1 to eased progress. One table
 * feeds two tests: each row's curve must hit 0 and 1 exactly, then come close to a worked value in
 * between. A third test samples the back curves finely to measure how far they leave that range.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/animation/Ease.h"

namespace engine {
namespace {

struct EaseCase {
    const char* name;
    Easing easing;
    float at;
    float expected;
};

// A curve may have several rows, each probing another stretch of it: quadInOut at 0.25 gives 2 *
// 0.25 * 0.25 = 0.125 on its first half, and 0.75 mirrors that to 1 - 0.125 = 0.875.
const EaseCase kEaseCases[] = {
    {"linear", Ease::linear, 0.5f, 0.5f},
    {"quadIn", Ease::quadIn, 0.5f, 0.25f},
    {"quadOut", Ease::quadOut, 0.5f, 0.75f},
    {"quadInOut", Ease::quadInOut, 0.25f, 0.125f},
    {"quadInOut", Ease::quadInOut, 0.75f, 0.875f},
    {"cubicIn", Ease::cubicIn, 0.5f, 0.125f},
    {"cubicOut", Ease::cubicOut, 0.5f, 0.875f},
    {"quartIn", Ease::quartIn, 0.5f, 0.0625f},
    {"quartOut", Ease::quartOut, 0.5f, 0.9375f},
    {"sineIn", Ease::sineIn, 0.5f, 0.2928932f},
    {"sineOut", Ease::sineOut, 0.5f, 0.7071068f},
    {"sineInOut", Ease::sineInOut, 0.25f, 0.1464466f},
    {"expoIn", Ease::expoIn, 0.5f, 0.03125f},
    {"expoOut", Ease::expoOut, 0.5f, 0.96875f},
    {"backIn", Ease::backIn, 0.5f, -0.0876975f},
    {"backOut", Ease::backOut, 0.5f, 1.0876975f},
    // With period 0.3 and amplitude 1 the curve crosses its end value a quarter period in and
    // every half period after.
    {"elasticOut", Ease::elasticOut, 0.075f, 1.0f},
    {"elasticOut", Ease::elasticOut, 0.225f, 1.0f},
    {"elasticOut", Ease::elasticOut, 0.5f, 1.015625f},
    {"bounceOut", Ease::bounceOut, 0.5f, 0.765625f},
    {"bounceOut", Ease::bounceOut, 0.9f, 0.988125f},
};

TEST(EaseTest, StartsAtZeroEndsAtOneExactly) {
    for (const EaseCase& c : kEaseCases) {
        // No tolerance here: an end that is off by one bit would leave an animated property beside
        // its target.
        EXPECT_EQ(c.easing(0.0f), 0.0f) << c.name;
        EXPECT_EQ(c.easing(1.0f), 1.0f) << c.name;
    }
}

TEST(EaseTest, KnownValuesInBetween) {
    for (const EaseCase& c : kEaseCases) {
        // The expected values are rounded decimals and the curves work in float, so this
        // comparison needs some slack.
        EXPECT_NEAR(c.easing(c.at), c.expected, 1e-5f) << c.name << " at " << c.at;
    }
}

TEST(EaseTest, BackOvershootsByAboutATenth) {
    float peak = 0.0f;
    float dip = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        peak = std::max(peak, Ease::backOut(t));
        dip = std::min(dip, Ease::backIn(t));
    }
    EXPECT_NEAR(peak, 1.1f, 1e-3f);
    EXPECT_NEAR(dip, -0.1f, 1e-3f);
}

}  // namespace
}  // namespace engine
