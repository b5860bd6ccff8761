#include <gtest/gtest.h>

#include <memory>

#include "engine/controls/ScrollContainer.h"
#include "engine/display/Quad.h"
#include "support/GameTest.h"
#include "widgets/IncrementingTextField.h"
#include "widgets/Scrollbar.h"

namespace {

// A list of game widgets in a scroll container with its scroll bar, flung by a real drag: the
// throw runs on the stage's enter-frame event, which only the frame step sends.
struct ScrollingWidgetTest : GameTest {
    ScrollingWidgetTest() {
        field->setY(300.0f);
        container->addChild(engine::Quad::create(100, 1000));  // 800 points to scroll
        container->addChild(field);
        stage->addChild(container);
        bar->setX(240.0f);
        stage->addChild(bar);
        bar->setScrollContainer(container);
    }

    std::shared_ptr<engine::ScrollContainer> container = engine::ScrollContainer::create(100, 200);
    std::shared_ptr<IncrementingTextField> field = IncrementingTextField::create(80, 20, "1,000");
    std::shared_ptr<Scrollbar> bar = Scrollbar::create();
};

TEST_F(ScrollingWidgetTest, AFlungListKeepsScrollingUnderTheFramesAndTheBarFollows) {
    advance(0.3);  // the bar shows again once the container settled
    ASSERT_TRUE(bar->visible());

    drag(50.0f, 180.0f, 50.0f, 80.0f);
    const float released = container->verticalScrollPosition();
    EXPECT_GT(released, 80.0f);
    advance(0.5);
    const float thrown = container->verticalScrollPosition();
    EXPECT_GT(thrown, released + 50.0f) << "the throw went on after the finger left";
    EXPECT_NEAR(field->localToGlobal({0.0f, 0.0f}).y, 300.0f - thrown, 0.01f);
    EXPECT_NEAR(bar->thumb()->y(), 180.0f * thrown / 800.0f, 0.5f);

    advance(4.0);
    const float settled = container->verticalScrollPosition();
    EXPECT_GE(settled, thrown);
    EXPECT_LE(settled, 800.0f);
    advance(1.0);
    EXPECT_FLOAT_EQ(container->verticalScrollPosition(), settled) << "and then it stopped";
}

}  // namespace
