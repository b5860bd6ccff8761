/*
 * Checks toasts, counting text fields and the scroll bar by advancing a manual clock and reading
 * the display objects' state. Toast and counting tests sample just before and after a change is
 * due, then run past the original end to show that cancelled work stays cancelled. Scroll bar
 * tests bind a container, wait for the bar to reappear and then send touches through the stage.
 * The tests keep shared pointers to their widgets, so state can still be read after a widget is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dialogs/TimedDialog.h"
#include "engine/controls/ScrollContainer.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "support/GameTest.h"
#include "support/TestTexture.h"
#include "widgets/IncrementingTextField.h"
#include "widgets/Scrollbar.h"

namespace {

struct WidgetsTest : GameTest {};

TEST_F(WidgetsTest, AToastFadesInShowsFadesOutAndGoesAfterTwoPointSevenFiveSeconds) {
    const auto toast = TimedDialog::create(nullptr, "Saved", 12);
    stage->addChild(toast);
    EXPECT_EQ(toast->alpha(), 0.0f);

    advance(0.3);
    EXPECT_FLOAT_EQ(toast->alpha(), 1.0f);
    // Full opacity at 2.45 s and less than half at 2.7 s place the fade-out between these two
    // samples, and the removal between 2.7 and 2.8 s.
    advance(2.15);  // 2.45 s
    EXPECT_FLOAT_EQ(toast->alpha(), 1.0f);
    advance(0.25);  // 2.7 s
    EXPECT_LT(toast->alpha(), 0.5f);
    EXPECT_EQ(toast->parent(), stage.get());
    advance(0.1);  // 2.8 s
    EXPECT_EQ(toast->parent(), nullptr);
    EXPECT_TRUE(toast->isDestroyed());
}

TEST_F(WidgetsTest, AToastRemovedEarlyIsDestroyedAtOnceAndNeverFades) {
    const auto toast = TimedDialog::create(nullptr, "Saved");
    stage->addChild(toast);
    advance(1.0);

    // One second in, the toast is fully opaque with its fade-out still pending, so removal has to
    // cancel that tween as well as drop the children.
    toast->removeFromParent();
    EXPECT_TRUE(toast->isDestroyed());
    EXPECT_EQ(toast->numChildren(), 0);
    EXPECT_FALSE(juggler->hasTweens(toast));

    // This runs to 4 s, well past the usual 2.75 s, so an alpha still at 1 proves the fade never
    // ran.
    advance(3.0);
    EXPECT_FLOAT_EQ(toast->alpha(), 1.0f);
}

TEST_F(WidgetsTest, AToastWithAPictureStaysUntilItsOwnerRemovesIt) {
    const auto toast = TimedDialog::create(TestTexture::make(40.0f, 20.0f), "ignored");
    stage->addChild(toast);
    // Five seconds is beyond the life of a text toast, so still having a parent shows that a
    // picture switches the timed removal off.
    advance(5.0);
    EXPECT_EQ(toast->parent(), stage.get());
    EXPECT_EQ(toast->alpha(), 1.0f);
    // A single child means the message got no field of its own beside the picture.
    EXPECT_EQ(toast->numChildren(), 1);
}

TEST_F(WidgetsTest, TheToastBackingHugsTheDrawnText) {
    // The 200 by 40 box is larger than the short text needs, which separates a backing sized from
    // the drawn text from one sized from the box.
    const auto toast = TimedDialog::create(nullptr, "Hi", 10, TimedDialog::Size{200, 40});
    const auto backing = toast->childAt(0);
    const auto bounds = toast->messageField()->textBounds();
    EXPECT_FLOAT_EQ(backing->width(), bounds.width + 16.0f);
    EXPECT_FLOAT_EQ(backing->height(), bounds.height + 10.0f);
    // The left edge plus half the width is the horizontal centre, so the toast is centred on its
    // own origin.
    EXPECT_NEAR(toast->getBounds(toast.get()).x + toast->getBounds(toast.get()).width / 2.0f, 0.0f, 0.5f);
}

TEST_F(WidgetsTest, CountingShowsThePrefixAndCommasAndLandsExactly) {
    struct Case {
        std::int64_t from;
        std::int64_t to;
        std::string prefix;
        std::string shown;
    };
    // The cases cover a long climb, a count with no distance that must still write its text,
    // values above the 32-bit limit of 2,147,483,647, and a count down through zero.
    const std::vector<Case> cases = {
        {0, 1000000, "", "1,000,000"},
        {5, 5, "#", "#5"},
        {2999999990, 3000000000, "", "3,000,000,000"},
        {100, -50, "", "-50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const auto field = IncrementingTextField::create(100, 20, "start");
        field->prefix = c.prefix;
        field->increment(c.from, c.to, 0.5);
        EXPECT_EQ(field->currentValue, c.from);
        EXPECT_EQ(field->text(), "start") << "the text waits for the first step";
        // One frame is enough for the first write, and the prefix must already be there while the
        // number is still moving.
        advance(1.0 / 60.0);
        EXPECT_EQ(field->text().substr(0, c.prefix.size()), c.prefix);
        advance(0.5);
        EXPECT_EQ(field->text(), c.shown);
        EXPECT_EQ(field->currentValue, c.to);
    }
}

TEST_F(WidgetsTest, CountingCountsUpInWholeStepsAfterTheDelayAndANewCountTakesOver) {
    const auto field = IncrementingTextField::create(100, 20, "0");
    field->increment(0, 1000, 1.0, 0.5);
    advance(0.45);
    EXPECT_EQ(field->text(), "0");
    // At 0.75 s the delay has passed and the one-second count is a quarter through, so the value
    // must lie strictly between its ends.
    advance(0.3);
    EXPECT_GT(field->currentValue, 0);
    EXPECT_LT(field->currentValue, 1000);

    field->increment(10, 20, 0.2);
    // The first count would have finished at 1.5 s; waiting until 2.25 s means that, had it
    // survived, its "1,000" would have replaced the "20".
    advance(1.5);
    EXPECT_EQ(field->text(), "20");
}

TEST_F(WidgetsTest, DestroyingACountingFieldStopsItAndTakesItAway) {
    auto parent = engine::Sprite::create();
    const auto field = IncrementingTextField::create(100, 20, "0");
    parent->addChild(field);
    field->increment(0, 100, 1.0);
    // Destroying the field at 0.2 s leaves most of the count unplayed, so any step that still ran
    // would change the saved text.
    advance(0.2);
    const std::string shown = field->text();

    field->destroy();
    advance(1.0);
    EXPECT_EQ(field->text(), shown);
    EXPECT_EQ(parent->numChildren(), 0);
}

// The bar is left unbound here, so each test decides when binding happens or does without it.
struct ScrollbarTest : GameTest {
    ScrollbarTest() {
        container->addChild(engine::Quad::create(100, 500));  // 300 points to scroll
        stage->addChild(container);
        bar->setX(240.0f);
        stage->addChild(bar);
    }
    std::shared_ptr<engine::ScrollContainer> container = engine::ScrollContainer::create(100, 200);
    std::shared_ptr<Scrollbar> bar = Scrollbar::create();
};

TEST_F(ScrollbarTest, BindingTakesTheContainersHeightAndShowsAgainAfterAQuarterSecond) {
    EXPECT_EQ(bar->track()->height(), 100.0f);
    bar->setScrollContainer(container);
    EXPECT_EQ(bar->track()->height(), 200.0f);
    EXPECT_FALSE(bar->visible());
    advance(0.3);
    EXPECT_TRUE(bar->visible());

    bar->setScrollContainer(container);
    // Unbinding inside the quarter second must also drop the pending reveal, or the bar would
    // appear with nothing to scroll.
    bar->setScrollContainer(nullptr);
    advance(0.3);
    EXPECT_FALSE(bar->visible()) << "unbound before the reveal";
}

TEST_F(ScrollbarTest, TheThumbFollowsTheScrollAndDraggingItScrolls) {
    bar->setScrollContainer(container);
    advance(0.3);
    container->setVerticalScrollPosition(150.0f);
    // The thumb is 20 high in a track of 200, leaving 180 of travel; 150 of 300 scrolled points
    // puts it at 90.
    EXPECT_FLOAT_EQ(bar->thumb()->y(), 90.0f);  // half of 200 - 20

    // A drag to 60 points down the bar puts the thumb's top at 50: 50 / 180 of the way.
    stage->injectTouch(1, engine::TouchPhase::Began, 240.0f, 95.0f);
    // The touch began 5 points into the thumb, yet the thumb centres on the finger: 60 less half
    // its height gives 50, not 55.
    stage->injectTouch(1, engine::TouchPhase::Moved, 240.0f, 60.0f);
    EXPECT_FLOAT_EQ(bar->thumb()->y(), 50.0f);
    EXPECT_NEAR(container->verticalScrollPosition(), 300.0f * 50.0f / 180.0f, 0.01f);

    // Far below the bar the thumb stops at 200 - 20 = 180, which is the full 300 points of scroll.
    stage->injectTouch(1, engine::TouchPhase::Moved, 240.0f, 900.0f);
    EXPECT_FLOAT_EQ(bar->thumb()->y(), 180.0f);
    EXPECT_NEAR(container->verticalScrollPosition(), 300.0f, 0.01f);
    stage->injectTouch(1, engine::TouchPhase::Ended, 240.0f, 900.0f);
}

TEST_F(ScrollbarTest, WithoutAContainerTheThumbStillStaysInItsTrack) {
    stage->injectTouch(1, engine::TouchPhase::Began, 240.0f, 10.0f);
    stage->injectTouch(1, engine::TouchPhase::Moved, 240.0f, -40.0f);
    EXPECT_EQ(bar->thumb()->y(), 0.0f);
    // The unbound track keeps its initial height of 100, so the lowest thumb position is 100 - 20
    // = 80.
    stage->injectTouch(1, engine::TouchPhase::Moved, 240.0f, 400.0f);
    EXPECT_EQ(bar->thumb()->y(), 80.0f);
    stage->injectTouch(1, engine::TouchPhase::Ended, 240.0f, 400.0f);

    bar->destroy();
    EXPECT_EQ(bar->numChildren(), 0);
}

}  // namespace
