/*
 * Drives a Button through touches injected into a Stage and watches the TRIGGERED events, the
 * pressed state, the bounds and the caption. The fixture puts one 100 × 40 button at (50, 50), so
 * it covers x 50 to 150 and y 50 to 90, and the touch coordinates in the tests are chosen against
 * that box.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/controls/Button.h"
#include "engine/display/Stage.h"
#include "engine/text/TextField.h"
#include "engine/textures/Texture.h"

namespace engine {
namespace {

// Gives the button a fixed size of 100 × 40 without loading an image.
class FlatTexture : public Texture {
public:
    float width() const override { return 100; }
    float height() const override { return 40; }
};

struct ButtonFixture : ::testing::Test {
    ButtonFixture() {
        stage->addChild(button);
        button->setPosition(50, 50);
        // The constructor body runs after all members are initialised, so the listener can use
        // triggered although it is declared last.
        subscription = button->addEventListener(Event::TRIGGERED, [this](Event&) { ++triggered; });
    }
    void tap(float downX, float downY, float upX, float upY) {
        stage->injectTouch(1, TouchPhase::Began, downX, downY);
        stage->injectTouch(1, TouchPhase::Moved, upX, upY);
        stage->injectTouch(1, TouchPhase::Ended, upX, upY);
    }

    std::shared_ptr<Stage> stage = std::make_shared<Stage>(480, 320);
    std::shared_ptr<Button> button = Button::create(std::make_shared<FlatTexture>(), "Spin");
    Subscription subscription;
    int triggered = 0;
};

TEST_F(ButtonFixture, TriggersOnlyForATapThatEndsOnIt) {
    struct Case {
        float downX, downY, upX, upY;
        int expected;
    };
    // The button's right edge is at x = 150: lifting at 180 is 30 points off and still triggers,
    // lifting at 300 is 150 points off and does not.
    const Case cases[] = {
        {60, 60, 70, 65, 1},   // a plain tap
        {60, 60, 180, 70, 1},  // slid off a little: still within the drag allowance
        {60, 60, 300, 70, 0},  // dragged far away
        {10, 10, 60, 60, 0},   // came down beside it
    };
    for (const Case& c : cases) {
        triggered = 0;
        tap(c.downX, c.downY, c.upX, c.upY);
        EXPECT_EQ(triggered, c.expected) << c.downX << "," << c.downY << " -> " << c.upX << "," << c.upY;
        // The pressed state must end with the touch, whether or not the tap counted.
        EXPECT_FALSE(button->isPressed());
    }
}

TEST_F(ButtonFixture, ShrinksAboutItsCentreWhilePressedAndIgnoresTouchesWhenDisabled) {
    stage->injectTouch(1, TouchPhase::Began, 60, 60);
    EXPECT_TRUE(button->isPressed());
    const Rectangle pressed = button->getBounds(stage.get());
    // At 90 of 100 points wide, the button loses 5 on each side, so its left edge moves from 50 to
    // 55.
    EXPECT_NEAR(pressed.x, 55, 0.01);
    EXPECT_NEAR(pressed.width, 90, 0.01);
    stage->injectTouch(1, TouchPhase::Ended, 60, 60);
    EXPECT_EQ(button->getBounds(stage.get()), (Rectangle{50, 50, 100, 40}));

    button->setEnabled(false);
    tap(60, 60, 60, 60);
    // The one trigger comes from the press and release above; the tap on the disabled button adds
    // none.
    EXPECT_EQ(triggered, 1);
    button->setEnabled(true);
    tap(60, 60, 60, 60);
    EXPECT_EQ(triggered, 2);
}

TEST_F(ButtonFixture, ATriggeredListenerMayDestroyTheButton) {
    // Assigning over the fixture's subscription must end the first listener, or the tap would be
    // counted twice.
    subscription = button->addEventListener(Event::TRIGGERED, [this](Event&) {
        ++triggered;
        button->removeFromParent(true);
        // The stage has already let go, so this drops the fixture's own reference while the button
        // is still dispatching the event.
        button.reset();
    });
    tap(60, 60, 60, 60);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(stage->numChildren(), 0);
}

TEST_F(ButtonFixture, CaptionFillsTheFaceAndFollowsBoundsAndOffset) {
    ASSERT_NE(button->textField(), nullptr);
    EXPECT_EQ(button->text(), "Spin");
    EXPECT_FLOAT_EQ(button->textField()->boxWidth(), 100);
    button->setTextBounds({8, -1.5f, 96, 40});
    button->setTextOffset(2, 3);
    // Bounds and offset add up: 8 + 2 = 10 across and -1.5 + 3 = 1.5 down.
    EXPECT_FLOAT_EQ(button->textField()->x(), 10);
    EXPECT_FLOAT_EQ(button->textField()->y(), 1.5f);
    EXPECT_FALSE(button->textField()->touchable());
}

}  // namespace
}  // namespace engine
