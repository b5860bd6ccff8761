/*
 * Drives the map's on-screen buttons with injected touches on a manual clock and checks how far
 * the map glides, where its scale stops and what a lock does. Each test builds a live tower
 * through the fixture, calls place() to put the controls on the stage, then holds a button with
 * touch 1 and reads speed, position or scale as time advances. The controls are created from the
 * map, so the map has to be built before place().
 */
#include <gtest/gtest.h>

#include "Tower/MapControls.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "scene/Tower/TowerFixture.h"

namespace {

class MapControlsTest : public TowerFixture {
protected:
    // Runs before the fixture's destructor destroys the map, so the controls go first. It needs
    // place() to have been called, since it uses the pointer unconditionally.
    void TearDown() override { controls->destroy(); }
    void place() {
        controls = MapControls::create(map);
        controls->setPosition(420, 160);
        stage->addChild(controls);
    }
    engine::Point centreOf(const std::shared_ptr<engine::Image>& button) const {
        const engine::Rectangle bounds = button->getBounds(nullptr);
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }
    // Screen height of the map's own zero line; taking off the scaled pivot keeps the reading
    // steady when pivot and position change together.
    float groundLine() const { return map->y() - map->pivotY() * map->scaleX(); }

    std::shared_ptr<MapControls> controls;
};

TEST_F(MapControlsTest, HoldingUpReachesFullSpeedAndLettingGoGlidesTenTimesFurther) {
    buildLive(tower(20));
    map->zoomToLocation(3, 0, 1.0f);
    place();
    const engine::Point up = centreOf(controls->up());
    stage->injectTouch(1, engine::TouchPhase::Began, up.x, up.y);
    advance(120.0 / 60);
    EXPECT_FLOAT_EQ(controls->currentSpeed(), MapControls::MAX_SCROLL_SPEED);
    // Read just before the release, so the difference below is the glide alone, without the two
    // seconds of held scrolling.
    const float held = groundLine();
    stage->injectTouch(1, engine::TouchPhase::Ended, up.x, up.y);
    advance(1.0);
    EXPECT_NEAR(groundLine() - held, 10 * MapControls::MAX_SCROLL_SPEED, 0.5);
}

TEST_F(MapControlsTest, ZoomingStaysWithinTheScaleLimitsAndSlidingOffTheButtonLetsGo) {
    buildLive(tower(6));
    place();
    const engine::Point zoomOut = centreOf(controls->zoomOut());
    stage->injectTouch(1, engine::TouchPhase::Began, zoomOut.x, zoomOut.y);
    advance(5.0);
    EXPECT_FLOAT_EQ(map->scaleX(), MapState::SCALE_MIN);
    stage->injectTouch(1, engine::TouchPhase::Moved, zoomOut.x - 100, zoomOut.y);  // off the button
    const float speed = controls->currentSpeed();
    advance(1.0);
    EXPECT_FLOAT_EQ(controls->currentSpeed(), speed) << "the hold stopped";
    EXPECT_FLOAT_EQ(map->scaleX(), MapState::SCALE_MIN);
    stage->injectTouch(1, engine::TouchPhase::Ended, zoomOut.x - 100, zoomOut.y);
}

TEST_F(MapControlsTest, ALockedMapIgnoresTheControlsWhileTheirSpeedStillGrows) {
    buildLive(tower(6));
    place();
    map->lockTouch();
    const float y = map->y();
    const float scale = map->scaleX();
    const engine::Point zoomIn = centreOf(controls->zoomIn());
    stage->injectTouch(1, engine::TouchPhase::Began, zoomIn.x, zoomIn.y);
    advance(0.5);
    EXPECT_GT(controls->currentSpeed(), 2.5f);
    stage->injectTouch(1, engine::TouchPhase::Ended, zoomIn.x, zoomIn.y);
    advance(1.0);
    EXPECT_FLOAT_EQ(map->y(), y);
    EXPECT_FLOAT_EQ(map->scaleX(), scale);
}

}  // namespace
