// A window draws a frame only when something shown changed: frames are stepped here as the
// application steps them, and each frame the gate lets through counts as one drawn.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/FrameStep.h"
#include "engine/app/RedrawGate.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "support/TestTexture.h"

namespace engine {
namespace {

class RedrawGateTest : public ::testing::Test {
protected:
    RedrawGateTest() {
        stage->addChild(picture);
        stage->addChild(label);
        button->setPosition(100, 100);
        stage->addChild(button);
        label->setFontRegistry(&fonts);
    }

    // Steps `count` frames and says how many of them were drawn.
    int drawnFrames(int count, bool overlayVisible = false) {
        int drawn = 0;
        for (int i = 0; i < count; ++i) {
            frame.drainQueue();
            frame.step(FrameStep::kStepSeconds);
            drawn += gate.frameNeedsDrawing(overlayVisible) ? 1 : 0;
        }
        return drawn;
    }

    MainQueue queue;
    Juggler juggler;
    FontRegistry fonts;
    std::shared_ptr<Stage> stage = Stage::create(480, 320);
    FrameStep frame{queue, juggler, stage};
    RedrawGate gate{*stage, fonts};
    std::shared_ptr<Image> picture = Image::create(TestTexture::make(20, 20));
    std::shared_ptr<TextField> label = TextField::create(100, 20, "1,000", "Missing");
    std::shared_ptr<Button> button = Button::create(TestTexture::make(60, 30), "Spin");
};

TEST_F(RedrawGateTest, DrawsTheFirstFrameThenNothingWhileNothingChanges) {
    EXPECT_EQ(drawnFrames(1), 1);
    EXPECT_EQ(drawnFrames(120), 0);
    // Writing what is already there changes nothing on screen.
    picture->setPosition(0, 0);
    picture->setAlpha(1.0f);
    label->setText("1,000");
    EXPECT_EQ(drawnFrames(10), 0);
}

TEST_F(RedrawGateTest, DrawsEveryFrameOfATweenAndStopsWithIt) {
    drawnFrames(1);
    juggler.tween(picture, 0.5).moveTo(200, 100);
    EXPECT_EQ(drawnFrames(30), 30);
    EXPECT_EQ(picture->x(), 200.0f);
    EXPECT_EQ(drawnFrames(60), 0);
    // A delayed change shows when it happens, not before.
    juggler.delayedCall({}, 0.25, [this] { picture->setVisible(false); });
    EXPECT_EQ(drawnFrames(14), 0);
    EXPECT_EQ(drawnFrames(2), 1);
}

TEST_F(RedrawGateTest, DrawsOnceForATextChangeAndForEachSideOfATouchHighlight) {
    drawnFrames(1);
    label->setText("2,500");
    EXPECT_EQ(drawnFrames(10), 1);

    stage->injectTouch(1, TouchPhase::Began, 110, 110);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(drawnFrames(10), 1);  // pressed: the face shrinks
    stage->injectTouch(1, TouchPhase::Ended, 110, 110);
    EXPECT_EQ(drawnFrames(10), 1);  // released: back to its size
    // A touch that lands on nothing that reacts shows nothing new.
    stage->injectTouch(1, TouchPhase::Began, 400, 300);
    stage->injectTouch(1, TouchPhase::Ended, 400, 300);
    EXPECT_EQ(drawnFrames(10), 0);
}

TEST_F(RedrawGateTest, TreeChangesFontsTheWindowAndTheOverlayEachAskForAFrame) {
    drawnFrames(1);
    const auto layer = Sprite::create();
    const auto loose = Image::create(TestTexture::make(5, 5));
    layer->addChild(loose);  // off the stage: nothing to draw yet
    EXPECT_EQ(drawnFrames(3), 0);

    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"a layer added", [&] { stage->addChild(layer); }},
        {"a child deep in it moved", [&] { loose->setX(3); }},
        {"a picture swapped", [&] { loose->setTexture(TestTexture::make(6, 6)); }},
        {"a tint", [&] { picture->setTint(0xFF0000); }},
        {"children reordered", [&] { stage->setChildIndex(picture.get(), 2); }},
        {"a clip",
         [&] {
             layer->setClipRect(Rectangle{0, 0, 50, 50});
         }},
        {"a layer taken away", [&] { layer->removeFromParent(); }},
        {"a font registered", [&] { fonts.clear(); }},
        {"the window uncovered", [&] { gate.invalidate(); }},
        {"a movie clip's next frame",
         [&] {
             auto clip = MovieClip::create({TestTexture::make(4, 4), TestTexture::make(4, 4)}, 60);
             stage->addChild(clip);
             drawnFrames(1);
             juggler.add(clip);
             clip->play();
         }},
    };
    for (const auto& c : changes) {
        c.make();
        EXPECT_EQ(drawnFrames(1), 1) << c.change;
        if (std::string(c.change) != "a movie clip's next frame") {
            EXPECT_EQ(drawnFrames(3), 0) << "after " << c.change;
        }
    }
    juggler.purge();
    drawnFrames(1);
    EXPECT_EQ(drawnFrames(5, true), 5);  // the overlay's figures move every frame
}

}  // namespace
}  // namespace engine
