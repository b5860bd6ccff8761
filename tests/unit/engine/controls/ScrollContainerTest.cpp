/*
 * Tests how ScrollContainer moves its content under a finger: following a drag, carrying on after
 * a fling, springing back from an edge, and clamping positions set from code. Time passes only
 * through stage->advanceTime, in steps of 1/60 second, so speed depends on how many frames a drag
 * is spread over. The tests therefore drag first, then run frames until the motion has had time to
 * end, and read the position last.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/controls/Button.h"
#include "engine/controls/ScrollContainer.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/textures/Texture.h"

namespace engine {
namespace {

// As wide as the view and as high as a row, for the button placed over the rows.
class RowTexture : public Texture {
public:
    float width() const override { return 200; }
    float height() const override { return 40; }
};

// A 200 × 100 view over ten 40-high rows (400 high): it scrolls from 0 to 300.
struct ScrollFixture : ::testing::Test {
    ScrollFixture() {
        stage->addChild(scroller);
        for (int i = 0; i < 10; ++i) {
            auto row = Quad::create(200, 40, 0x336699);
            row->setY(40.0f * i);
            rows.push_back(row);
            scroller->addChild(row);
        }
        subscription = scroller->addEventListener(
            ScrollContainer::SCROLL, [this](Event& event) { lastReported = *event.dataAs<float>(); });
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            stage->advanceTime(1.0 / 60.0);
        }
    }
    // A drag from y0 to y1 in `steps` moves, one frame apart.
    void drag(float y0, float y1, int steps, bool lift = true) {
        stage->injectTouch(1, TouchPhase::Began, 50, y0);
        for (int i = 1; i <= steps; ++i) {
            frames(1);
            stage->injectTouch(1, TouchPhase::Moved, 50, y0 + (y1 - y0) * i / steps);
        }
        if (lift) {
            stage->injectTouch(1, TouchPhase::Ended, 50, y1);
        }
    }

    std::shared_ptr<Stage> stage = std::make_shared<Stage>(480, 320);
    std::shared_ptr<ScrollContainer> scroller = ScrollContainer::create(200, 100);
    std::vector<std::shared_ptr<Quad>> rows;
    Subscription subscription;
    // Starts at -1, which none of the clamped positions equals, so a missing report shows.
    float lastReported = -1;
};

TEST_F(ScrollFixture, ClampsSetPositionsAndReportsThem) {
    EXPECT_FLOAT_EQ(scroller->maxVerticalScrollPosition(), 300);
    // Pairs of the position asked for and the one expected, with 0 and 300 as the ends of the
    // range.
    for (const auto& [asked, expected] :
         std::vector<std::pair<float, float>>{{120, 120}, {-50, 0}, {900, 300}}) {
        scroller->setVerticalScrollPosition(asked);
        EXPECT_FLOAT_EQ(scroller->verticalScrollPosition(), expected);
        EXPECT_FLOAT_EQ(lastReported, expected);
        // Scrolling down moves the content up, hence the minus sign.
        EXPECT_FLOAT_EQ(scroller->content()->y(), -expected);
    }
}

TEST_F(ScrollFixture, SlowDragFollowsTheFingerAndStays) {
    drag(90, 30, 30);  // 60 points up over half a second: too slow to throw
    frames(120);
    // The first few points only tell a drag from a tap.
    EXPECT_NEAR(scroller->verticalScrollPosition(), 60 - scroller->dragTolerance(), 2);
    EXPECT_FALSE(scroller->isMoving());
}

TEST_F(ScrollFixture, FlingCarriesOnAndSettlesWithinTheContent) {
    // 50 points in 3 frames, a twentieth of a second, is 1000 points a second, against 120 in the
    // slow drag.
    drag(90, 40, 3);  // 50 points in 3 frames
    const float released = scroller->verticalScrollPosition();
    frames(5);
    EXPECT_GT(scroller->verticalScrollPosition(), released);
    // Ten seconds are ample for the motion to end; where it ends is left open, as long as it is
    // within 0 to 300.
    frames(600);
    EXPECT_FALSE(scroller->isMoving());
    EXPECT_GE(scroller->verticalScrollPosition(), 0);
    EXPECT_LE(scroller->verticalScrollPosition(), 300);
}

TEST_F(ScrollFixture, PullPastTheTopResistsAndSpringsBack) {
    // The content is at its top already, so pulling down by 60 goes past the edge. The finger is
    // kept down to see the stretched position before the spring takes over.
    drag(10, 70, 30, false);
    EXPECT_LT(scroller->verticalScrollPosition(), 0);
    EXPECT_GT(scroller->verticalScrollPosition(), -60) << "the edge gives less than the finger moved";
    stage->injectTouch(1, TouchPhase::Ended, 50, 70);
    frames(120);
    EXPECT_FLOAT_EQ(scroller->verticalScrollPosition(), 0);
}

TEST_F(ScrollFixture, ATouchThatDragsIsNoTapForAButtonInside) {
    auto button = Button::create(std::make_shared<RowTexture>());
    // Added after the rows and at the content's origin, so it lies over row 0 and gets the touches
    // at y = 20.
    scroller->addChild(button);
    int taps = 0;
    const auto tapped = button->addEventListener(Event::TRIGGERED, [&](Event&) { ++taps; });
    // Small wobble under the tolerance still taps.
    stage->injectTouch(1, TouchPhase::Began, 50, 20);
    stage->injectTouch(1, TouchPhase::Moved, 52, 23);
    stage->injectTouch(1, TouchPhase::Ended, 52, 23);
    EXPECT_EQ(taps, 1);
    // The finger moves 40 points and lifts at 60, only 20 below the button. A Button on its own
    // allows a small slide, so the container has to call off the press.
    drag(20, 60, 5);
    EXPECT_EQ(taps, 1);
}

TEST_F(ScrollFixture, HidesRowsOutsideTheViewWithoutChangingTheContentSize) {
    scroller->setHidesChildrenOutsideView(true);
    EXPECT_TRUE(rows[0]->visible());
    // Row 2 covers 80 to 120 and is still partly in the view, while row 3 starts at 120.
    EXPECT_TRUE(rows[2]->visible());
    EXPECT_FALSE(rows[3]->visible());
    scroller->setVerticalScrollPosition(200);
    EXPECT_FALSE(rows[3]->visible());
    // At 200 the view ends at 300: row 5 begins exactly at its top, and row 7, from 280 to 320, is
    // cut by its bottom.
    EXPECT_TRUE(rows[5]->visible());
    EXPECT_TRUE(rows[7]->visible());
    // Hidden rows must still count towards the height, or the range would shrink as they
    // disappear.
    EXPECT_FLOAT_EQ(scroller->maxVerticalScrollPosition(), 300);
}

}  // namespace
}  // namespace engine
