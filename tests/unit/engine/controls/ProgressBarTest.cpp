/*
 * Checks how ProgressBar turns a value into the width of its fill: the value's share of the range,
 * held between 0 and 1, times the width inside the padding. Odd input such as NaN or an empty
 * range must give an empty bar.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/controls/ProgressBar.h"
#include "engine/display/Quad.h"

namespace engine {
namespace {

TEST(ProgressBarTest, FillFollowsTheValueInsideThePadding) {
    auto bar = ProgressBar::create(150);
    bar->setPadding(1);
    auto background = Quad::create(90, 20);
    auto fill = Quad::create(88, 18);
    bar->setBackgroundSkin(background);
    bar->setFillSkin(fill);
    // The skin was made 90 wide; the bar stretches it to its own 150.
    EXPECT_FLOAT_EQ(background->width(), 150);

    struct Case {
        float value;
        float fillWidth;
        bool visible;
    };
    // A padding of 1 on each side leaves 148, so 0.5 gives 74. Values beyond the range are held at
    // its ends, and NaN counts as empty.
    const Case cases[] = {{0, 0, false},  {0.5f, 74, true},
                          {1, 148, true}, {7, 148, true},
                          {-1, 0, false}, {std::numeric_limits<float>::quiet_NaN(), 0, false}};
    for (const Case& c : cases) {
        bar->setValue(c.value);
        EXPECT_FLOAT_EQ(bar->fillWidth(), c.fillWidth) << c.value;
        EXPECT_EQ(fill->visible(), c.visible) << c.value;
        if (c.visible) {
            EXPECT_FLOAT_EQ(fill->width(), c.fillWidth);
            EXPECT_FLOAT_EQ(fill->x(), 1);
        }
    }
}

TEST(ProgressBarTest, RangeOtherThanZeroToOne) {
    auto bar = ProgressBar::create(100, 10, 20);
    bar->setFillSkin(Quad::create(1, 1));
    bar->setValue(15);
    EXPECT_FLOAT_EQ(bar->fillWidth(), 50);
    bar->setRange(0, 30);
    // The value of 15 survives the new range: 15 / 30 is half, as (15 - 10) / (20 - 10) was
    // before.
    EXPECT_FLOAT_EQ(bar->fillWidth(), 50);
    // A range of no length has no share to compute, so the fill is empty.
    bar->setRange(5, 5);
    EXPECT_FLOAT_EQ(bar->fillWidth(), 0);
}

}  // namespace
}  // namespace engine
