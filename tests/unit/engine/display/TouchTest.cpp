/*
 * Injects touches into a Stage and checks which display objects hear about them, in which phase
 * and at which position. A began report picks its target by hit testing; later reports with the
 * same id go to that target, and the events bubble up through its ancestors. Most tests use Scene,
 * whose two buttons log their own touches, and some add a listener on the parent bar to watch the
 * bubbling. The rest cover targets that leave the stage or are destroyed while touched.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"

namespace engine {
namespace {

// The switch has no default, so a compiler with that warning enabled can point out a newly added
// phase. The "?" covers values outside the enum.
const char* phaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
    }
    return "?";
}

// Two buttons side by side in a bar; records what each button is told about its own touches.
struct Scene {
    std::shared_ptr<Stage> stage = Stage::create(480, 320);
    std::shared_ptr<Sprite> bar = Sprite::create();
    std::shared_ptr<Quad> left = Quad::create(50, 50);
    std::shared_ptr<Quad> right = Quad::create(50, 50);
    std::vector<std::string> heard;
    // Holding the handles keeps the listeners registered. Declared last, they are destroyed first,
    // before the buttons and the log that the listeners use.
    std::vector<Subscription> subscriptions;

    Scene() {
        stage->addChild(bar);
        bar->addChild(left);
        bar->addChild(right);
        // This puts the left button at x 100 to 150 and the right one, shifted by a further 100,
        // at 200 to 250, both at y 100 to 150. So (110, 110) hits left and (210, 110) hits right.
        bar->setPosition(100, 100);
        right->setX(100);
        left->setName("left");
        right->setName("right");
        // The listeners capture raw pointers, since a shared_ptr stored in a button's own listener
        // would keep that button alive forever. They also capture this, so a Scene must stay where
        // it was built and not be copied or moved.
        for (auto* button : {left.get(), right.get()}) {
            subscriptions.push_back(
                button->addEventListener<TouchEvent>(TouchEvent::TOUCH, [this, button](TouchEvent& e) {
                    for (const auto& touch : e.getTouches(button)) {
                        heard.push_back(button->name() + " " + std::to_string(touch->id()) + " " +
                                        phaseName(touch->phase()));
                    }
                }));
        }
    }
};

TEST(TouchTest, BeganTargetKeepsTheTouchUntilItEndsEvenWhenItMovesAway) {
    Scene scene;
    scene.stage->injectTouch(1, TouchPhase::Began, 110, 110);
    scene.stage->injectTouch(1, TouchPhase::Moved, 210, 110);  // over the right button now
    // This point is over neither button, yet left still hears the end.
    scene.stage->injectTouch(1, TouchPhase::Ended, 400, 300);
    EXPECT_EQ(scene.heard, (std::vector<std::string>{"left 1 began", "left 1 moved", "left 1 ended"}));
    // The ended touch is dropped once its round is over.
    EXPECT_EQ(scene.stage->activeTouchCount(), 0);

    // Once ended, further reports of that id go nowhere.
    scene.heard.clear();
    scene.stage->injectTouch(1, TouchPhase::Moved, 110, 110);
    scene.stage->injectTouch(1, TouchPhase::Ended, 110, 110);
    EXPECT_TRUE(scene.heard.empty());
}

TEST(TouchTest, SimultaneousTouchesKeepTheirOwnTargetsAndTravelTogether) {
    Scene scene;
    std::vector<std::size_t> touchCountsAtBar;
    auto barListener = scene.bar->addEventListener<TouchEvent>(TouchEvent::TOUCH, [&](TouchEvent& e) {
        touchCountsAtBar.push_back(e.getTouches(scene.bar.get()).size());
    });

    scene.stage->injectTouch(1, TouchPhase::Began, 110, 110);
    scene.stage->injectTouch(2, TouchPhase::Began, 210, 110);
    // The right button moves alone here, but the bar's event still lists the resting first finger.
    scene.stage->injectTouch(2, TouchPhase::Moved, 220, 120);
    scene.stage->injectTouch(1, TouchPhase::Ended, 110, 110);
    scene.stage->injectTouch(2, TouchPhase::Ended, 220, 120);

    // Each change goes to the changed touch's target; the other finger rides along as stationary.
    EXPECT_EQ(scene.heard, (std::vector<std::string>{"left 1 began", "right 2 began", "right 2 moved",
                                                     "left 1 ended", "right 2 ended"}));
    // A two-finger gesture on the bar sees both fingers while both are down.
    EXPECT_EQ(touchCountsAtBar, (std::vector<std::size_t>{1, 2, 2, 2, 1}));
}

TEST(TouchTest, ReportsArrivingTogetherMakeOneRoundThatEachObjectHearsOnce) {
    Scene scene;
    std::vector<std::string> atBar;
    auto barListener = scene.bar->addEventListener<TouchEvent>(TouchEvent::TOUCH, [&](TouchEvent& e) {
        std::string line;
        for (const auto& touch : e.getTouches(scene.bar.get())) {
            line += std::to_string(touch->id()) + phaseName(touch->phase()) + " ";
        }
        atBar.push_back(line);
    });
    scene.stage->injectTouch(1, TouchPhase::Began, 110, 110);
    scene.stage->injectTouch(2, TouchPhase::Began, 210, 110);
    // Both began rounds are preparation, so their entries are thrown away.
    scene.heard.clear();
    atBar.clear();

    // A pinch: both fingers move in the same frame, one on each button.
    const TouchReport pinch[] = {{1, TouchPhase::Moved, {105, 110}}, {2, TouchPhase::Moved, {215, 110}}};
    scene.stage->injectTouches(pinch);
    // A single line shows that the bar was called once, although both changed touches bubble
    // through it.
    EXPECT_EQ(atBar, (std::vector<std::string>{"1moved 2moved "}));
    EXPECT_EQ(scene.heard, (std::vector<std::string>{"left 1 moved", "right 2 moved"}));

    // The same id twice in one batch is two rounds, in order.
    atBar.clear();
    const TouchReport moveThenLift[] = {{1, TouchPhase::Moved, {106, 110}},
                                        {1, TouchPhase::Ended, {106, 110}}};
    scene.stage->injectTouches(moveThenLift);
    // Touch 2 is absent from this batch, so it appears as stationary in both rounds.
    EXPECT_EQ(atBar, (std::vector<std::string>{"1moved 2stationary ", "1ended 2stationary "}));
    EXPECT_EQ(scene.stage->activeTouchCount(), 1);
}

TEST(TouchTest, LocationsAreGivenInAnyObjectsSpace) {
    Scene scene;
    scene.bar->setScale(2);
    std::vector<Point> local, previous, movement;
    auto listener = scene.left->addEventListener<TouchEvent>(TouchEvent::TOUCH, [&](TouchEvent& e) {
        // Asking for one phase gives an empty result in the began round, so just the move is
        // recorded.
        const auto touch = e.getTouch(scene.left.get(), TouchPhase::Moved);
        if (touch) {
            local.push_back(touch->getLocation(scene.left.get()));
            previous.push_back(touch->getPreviousLocation(scene.left.get()));
            movement.push_back(touch->getMovement(nullptr));
            // Passing nullptr asks for stage coordinates, so the injected point comes back
            // unchanged.
            EXPECT_EQ(touch->getLocation(nullptr), (Point{130, 120}));
        }
    });
    scene.stage->injectTouch(7, TouchPhase::Began, 110, 110);
    scene.stage->injectTouch(7, TouchPhase::Moved, 130, 120);
    // The checks below index element 0, so the test has to stop here if no move was heard.
    ASSERT_EQ(local.size(), 1u);
    // Undoing the bar's offset of 100 and scale of 2 gives (30 / 2, 20 / 2) = (15, 10). The
    // previous point (110, 110) becomes (5, 5) the same way, while movement is in stage units: 130
    // - 110 = 20 and 120 - 110 = 10.
    EXPECT_EQ(local[0], (Point{15, 10}));
    EXPECT_EQ(previous[0], (Point{5, 5}));
    EXPECT_EQ(movement[0], (Point{20, 10}));
}

TEST(TouchTest, TouchWhoseTargetLeavesTheStageGoesOnToItsNearestAncestorStillThere) {
    Scene scene;
    std::vector<std::string> atBar;
    auto listener = scene.bar->addEventListener<TouchEvent>(TouchEvent::TOUCH, [&](TouchEvent& e) {
        const auto touch = e.getTouch(scene.bar.get());
        atBar.push_back(std::string(phaseName(touch->phase())) + " on " + touch->target()->name());
    });
    scene.bar->setName("bar");

    scene.stage->injectTouch(1, TouchPhase::Began, 110, 110);
    // The scene still owns the button, so it lives on with its listener attached. It hears nothing
    // more because it has left the stage, not because it was destroyed.
    scene.left->removeFromParent();  // culled while the finger drags the bar
    scene.stage->injectTouch(1, TouchPhase::Moved, 150, 110);
    scene.stage->injectTouch(1, TouchPhase::Ended, 150, 110);
    EXPECT_EQ(atBar, (std::vector<std::string>{"began on left", "moved on bar", "ended on bar"}));
    EXPECT_EQ(scene.heard, (std::vector<std::string>{"left 1 began"}));
}

TEST(TouchTest, ListenerThatDisposesItsOwnDialogOnReleaseLeavesNothingDangling) {
    auto stage = Stage::create(480, 320);
    auto dialog = Sprite::create();
    auto button = Quad::create(50, 50);
    dialog->addChild(button);
    stage->addChild(dialog);
    // Weak pointers let the test see destruction without preventing it.
    std::weak_ptr<Quad> weakButton = button;
    std::weak_ptr<Sprite> weakDialog = dialog;
    int dialogHeard = 0;
    auto dialogListener = dialog->addEventListener(TouchEvent::TOUCH, [&](Event&) { ++dialogHeard; });
    // The raw pointer is captured by value because the local button is reset before any touch
    // arrives; a reference to it would then read null.
    auto close =
        button->addEventListener<TouchEvent>(TouchEvent::TOUCH, [&, raw = button.get()](TouchEvent& e) {
            if (e.getTouch(raw, TouchPhase::Ended)) {
                // The lock holds the dialog just for this call. Removing it destroys the button
                // whose listener is still running.
                stage->removeChild(weakDialog.lock(), true);
            }
        });
    // From here the stage's tree is the sole owner of both objects.
    button.reset();
    dialog.reset();

    stage->injectTouch(1, TouchPhase::Began, 10, 10);
    stage->injectTouch(1, TouchPhase::Ended, 10, 10);
    // Expiry also shows that the stage's record of the touch does not keep its target alive.
    EXPECT_TRUE(weakButton.expired());
    EXPECT_TRUE(weakDialog.expired());
    EXPECT_EQ(dialogHeard, 1);  // the began; the dialog's listeners went with it before the ended bubbled
    EXPECT_EQ(stage->activeTouchCount(), 0);
}

TEST(TouchTest, RepeatedBeganEndsTheOpenTouchFirstAndTouchesOutsideHitNothing) {
    Scene scene;
    scene.stage->injectTouch(1, TouchPhase::Began, 110, 110);
    scene.stage->injectTouch(1, TouchPhase::Began, 210, 110);
    // The second began first closes the open touch on its old target, then hit tests afresh and
    // finds the right button.
    EXPECT_EQ(scene.heard, (std::vector<std::string>{"left 1 began", "left 1 ended", "right 1 began"}));
    EXPECT_EQ(scene.stage->activeTouchCount(), 1);

    scene.stage->injectTouch(2, TouchPhase::Began, 900, 900);  // beyond the stage
    scene.stage->injectTouch(2, TouchPhase::Ended, 900, 900);
    EXPECT_EQ(scene.heard.size(), 3u);
}

}  // namespace
}  // namespace engine
