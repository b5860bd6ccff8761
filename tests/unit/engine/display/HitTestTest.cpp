/*
 * Asks a small scene which object lies under a stage point. Children added later lie in front, and
 * a point that misses an object, or meets one that takes no touches, falls through to what lies
 * behind and at last to the stage. Each test starts from a fresh scene and changes visibility,
 * clipping or transformation before asking.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"

namespace engine {
namespace {

// A stage with a panel at (100, 100) holding a 50 × 50 button, and a backdrop behind it all.
struct Scene {
    std::shared_ptr<Stage> stage = Stage::create(480, 320);
    std::shared_ptr<Quad> backdrop = Quad::create(300, 300);
    std::shared_ptr<Sprite> panel = Sprite::create();
    std::shared_ptr<Quad> button = Quad::create(50, 50);

    Scene() {
        // The order sets the depth: the backdrop covers 0 to 300 both ways and must go in before
        // the panel, or it would take the hits meant for the button.
        stage->addChild(backdrop);
        stage->addChild(panel);
        panel->addChild(button);
        panel->setPosition(100, 100);
    }
    std::shared_ptr<DisplayObject> at(float x, float y) const { return stage->hitTest({x, y}); }
};

TEST(HitTestTest, FindsTheFrontmostObjectAndFallsBackToTheStage) {
    Scene scene;
    EXPECT_EQ(scene.at(110, 110), scene.button);
    EXPECT_EQ(scene.at(10, 10), scene.backdrop);
    EXPECT_EQ(scene.at(400, 300), scene.stage);
    EXPECT_EQ(scene.at(500, 10), nullptr);  // outside the stage

    auto cover = Quad::create(20, 20);
    cover->setPosition(10, 10);
    scene.panel->addChild(cover);
    EXPECT_EQ(scene.at(115, 115), cover);
}

TEST(HitTestTest, ObjectsThatAreHiddenUntouchableOrInsideSuchAParentAreSkipped) {
    struct Case {
        const char* name;
        void (*change)(Scene&);
    };
    const Case cases[] = {
        {"hidden button", [](Scene& s) { s.button->setVisible(false); }},
        {"untouchable button", [](Scene& s) { s.button->setTouchable(false); }},
        {"hidden parent", [](Scene& s) { s.panel->setVisible(false); }},
        {"untouchable parent", [](Scene& s) { s.panel->setTouchable(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        c.change(scene);
        EXPECT_EQ(scene.at(110, 110), scene.backdrop);
    }
}

TEST(HitTestTest, TransparentObjectsStillTakeTouchesButFlattenedOnesDoNot) {
    Scene scene;
    scene.button->setAlpha(0);  // an invisible tap area over a picture
    EXPECT_EQ(scene.at(110, 110), scene.button);

    scene.button->setScaleX(0);
    // This point lies on the line to which the button has shrunk, and still the hit goes to the
    // backdrop.
    EXPECT_EQ(scene.at(100, 110), scene.backdrop);
}

TEST(HitTestTest, ClipRectangleCutsAwayEverythingOutsideItDownTheTree) {
    Scene scene;
    auto inner = Sprite::create();
    auto deep = Quad::create(200, 20);
    inner->addChild(deep);
    scene.panel->addChild(inner);
    // On the stage the clip spans 100 to 130 both ways, while the deep quad reaches from x = 100
    // to 300. Once the panel is scaled by 2 below, the clip spans 100 to 160.
    scene.panel->setClipRect(Rectangle{0, 0, 30, 30});

    EXPECT_EQ(scene.at(120, 110), deep);
    EXPECT_EQ(scene.at(140, 110), scene.backdrop);  // inside the quad, outside its ancestor's clip
    EXPECT_EQ(scene.at(140, 140), scene.backdrop);  // the button too

    // The clip follows its container's transformation.
    scene.panel->setScale(2);
    EXPECT_EQ(scene.at(150, 110), deep);
    EXPECT_EQ(scene.at(170, 110), scene.backdrop);
}

TEST(HitTestTest, HitsFollowRotationPivotAndMirroring) {
    Scene scene;
    // The pivot puts the button's centre at (100, 100). Once turned, it holds points whose
    // distances from there along x and y add up to less than about 35.4: (134, 100) gives 34, but
    // (120, 120) gives 40, although the unturned button would cover it.
    scene.button->setPivot(25, 25);
    scene.button->setRotation(45);
    // The diamond's tip points right: about 35 points from the centre along x.
    EXPECT_EQ(scene.at(134, 100), scene.button);
    EXPECT_EQ(scene.at(120, 120), scene.backdrop);

    scene.button->setRotation(0);
    scene.button->setPivot(0, 0);
    scene.button->setScaleX(-1);  // now covers 50..100 on the stage
    EXPECT_EQ(scene.at(60, 110), scene.button);
    EXPECT_EQ(scene.at(110, 110), scene.backdrop);
}

}  // namespace
}  // namespace engine
