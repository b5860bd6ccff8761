/*
 * Runs a whole tower map on a manual clock: stacking, readiness, zooms, pinches, culling, taps,
 * flings, deliveries and the introduction for a player without an id. A test sets UserInfo first,
 * because the map's opening depends on it, then builds through the fixture, injects touches or
 * advances time, and reads the map, its floors or what the recording owner noted. Times are
 * measured from the call or button press that starts a sequence, so the advances within a test add
 * up and their order matters. Many checks sit 0.1 s either side of an expected moment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Lobby/BeginningAnimationSteps.h"
#include "Tower/ConstructionMan.h"
#include "Tower/FloorDelivery.h"
#include "Tower/FloorHoists.h"
#include "Tower/Fountain.h"
#include "Tower/TowerFloor.h"
#include "Tower/TowerMachine.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/display/Image.h"
#include "engine/display/ParticleEmitter.h"
#include "engine/display/Stage.h"
#include "engine/storage/FileSystem.h"
#include "engine/text/TextField.h"
#include "scene/Tower/TowerFixture.h"

namespace {

using MapStateTest = TowerFixture;

constexpr float kFloorHeight = 150 * TowerFloor::kFloorScale;  // 90 units in the building layer

TEST_F(MapStateTest, FloorsStackAtTheirPitchAndTheConstructionFloorAsksForTheNextRequirement) {
    struct Case {
        int unlocked;
        std::vector<int> lockedRequirements;
        std::int64_t topFloorReached;
        int requirement;
    };
    // Floors from tower() need three stars per floor number, so floor 2 needs 6. With locked
    // floors asking 12 and 9 the smaller, 9, is expected although it comes second in the list.
    const Case cases[] = {
        {0, {5}, 1000, 5}, {2, {12, 9}, 1000, 9}, {3, {}, 1000, TowerFloor::NO_REQUIREMENT},
        {1, {9}, 0, 9},  // a delivery of the only unlocked floor keeps the next requirement
        {2, {9}, 1, 6},  // with two or more it shows the one just met: floor 2's own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unlocked << " unlocked, top reached " << c.topFloorReached);
        UserInfo::getInstance().setTopFloorReached(c.topFloorReached);
        auto floors = tower(c.unlocked);
        for (std::size_t i = 0; i < c.lockedRequirements.size(); ++i) {
            floors.push_back(
                floor(c.unlocked + 1 + static_cast<int>(i), {machine(900)}, true, c.lockedRequirements[i]));
        }
        // build() overwrites the map pointer, and the fixture's destructor destroys just the last
        // map, so the one from the previous case has to be destroyed here.
        if (map) {
            map->destroy();
        }
        build(floors);
        // The ground floor and the construction floor are added to the unlocked ones; locked
        // floors add none. Two unlocked and two locked floors therefore give 4, not 6.
        ASSERT_EQ(map->floors().size(), static_cast<std::size_t>(c.unlocked + 2));
        EXPECT_EQ(map->constructionFloor()->floorInfo().starsRequiredToUnlock(), c.requirement);
        EXPECT_FLOAT_EQ(map->groundFloor()->y(), -kFloorHeight - 115);
        for (int n = 1; n <= c.unlocked; ++n) {
            EXPECT_FLOAT_EQ(map->floors()[n]->y(),
                            -kFloorHeight - 115 - (kFloorHeight - MapState::FLOOR_OVERLAP) * n)
                << "floor " << n << " stands on the one below, its slab on that one's cornice";
        }
        EXPECT_EQ(map->floors().back(), map->constructionFloor());
    }
}

TEST_F(MapStateTest, TheConstructionFloorGoesOnTopAndSaysComingSoonWhenNothingIsLocked) {
    buildLive(tower(3));
    const auto& top = map->floors()[3];
    const auto& construction = map->constructionFloor();
    // A floor's y is its top edge and grows downwards, so y plus height is the construction
    // floor's lower edge, which is compared with the top of floor 3 shifted by the offset.
    EXPECT_NEAR(construction->y() + construction->floorHeight(), top->y() + MapState::TOP_FLOOR_OFFSET, 0.01);
    ASSERT_NE(construction->constructionMan(), nullptr);
    EXPECT_FALSE(construction->floorImage()->visible()) << "the coming-soon look hides the picture";
}

TEST_F(MapStateTest, TheMapIsReadyWithoutMachinesAndWhenPicturesFail) {
    for (int perFloor : {0, 3}) {
        SCOPED_TRACE(perFloor);
        if (map) {
            map->destroy();
        }
        build(tower(2, perFloor));
        EXPECT_TRUE(map->isMapReady());
        EXPECT_EQ(owner->readyCount, 1);
        // Pictures that fail count as loaded too; otherwise the map would never become ready here.
        // Two floors of three machines give 6, and the empty floors give 0.
        EXPECT_EQ(map->machineImagesLoaded(), perFloor * 2);
        EXPECT_TRUE(map->mapLayer()->visible());
    }
}

TEST_F(MapStateTest, TheFirstZoomComesDownToTheTopFloorOrTheLastMachinePlayedAndThenUnlocks) {
    UserInfo::getInstance().lastMachinePlayed = 20;  // on floor 2 of 4
    build(tower(4));
    EXPECT_TRUE(map->touchLocked());
    EXPECT_FLOAT_EQ(map->scaleX(), MapState::kReadyScale);
    map->initialTowerZoom(1.5);
    // The zoom takes 1.5 s and the unlock follows 0.1 s later, at 1.6 s. Stopping at 1.55 s sees
    // the finished zoom with the lock still on, and the next 0.1 s passes the unlock.
    advance(1.55);
    EXPECT_FLOAT_EQ(map->scaleX(), 1.25f);
    const auto& floor2 = map->floors()[2];
    // A local height h lands on the screen at y + h * scale. Setting that to 0 for the point
    // kViewAboveFloor above floor 2 gives the expected y.
    EXPECT_NEAR(map->y(), -(floor2->y() - MapState::kViewAboveFloor) * 1.25f, 0.01)
        << "the screen's top edge is above floor 2";
    EXPECT_TRUE(map->touchLocked()) << "the unlock waits 0.1 s";
    advance(0.1);
    EXPECT_FALSE(map->touchLocked());
}

TEST_F(MapStateTest, PinchesStopAtTheScaleLimitsAndKeepThePointBetweenTheFingers) {
    buildLive(tower(6));
    // About 0.857, the scale at which the 560 wide background just covers a width of 480.
    EXPECT_FLOAT_EQ(MapState::SCALE_MIN, 480.0f / 560.0f);
    // Puts two fingers at equal distances left and right of the centre and moves both in one
    // report, so the midpoint stays put and the scale should change by to / from: 40 to 48 gives
    // 1.2. Inside this test the lambda hides the inherited pinch() that the wheel test calls.
    const auto pinch = [this](float centreX, float centreY, float from, float to) {
        const engine::TouchReport down[] = {{5, engine::TouchPhase::Began, {centreX - from, centreY}},
                                            {6, engine::TouchPhase::Began, {centreX + from, centreY}}};
        stage->injectTouches(down);
        advance(1.0 / 60);
        const engine::TouchReport apart[] = {{5, engine::TouchPhase::Moved, {centreX - to, centreY}},
                                             {6, engine::TouchPhase::Moved, {centreX + to, centreY}}};
        stage->injectTouches(apart);
        advance(1.0 / 60);
    };
    // Both fingers have to be up before the next pinch starts with the same ids. The second that
    // follows gives any leftover movement time to show.
    const auto lift = [this] {
        stage->injectTouch(6, engine::TouchPhase::Ended, 0, 0);
        stage->injectTouch(5, engine::TouchPhase::Ended, 0, 0);
        advance(1.0);
    };
    const float before = map->scaleX();
    // The local point is taken before the pinch. Mapping it back afterwards shows whether the zoom
    // kept it under the fingers, which comparing the map's position could not tell.
    const engine::Point under = map->globalToLocal({240, 160});
    pinch(240, 160, 40, 48);
    EXPECT_NEAR(map->scaleX(), before * 1.2f, 1e-4);
    EXPECT_NEAR(map->localToGlobal(under).y, 160, 0.01) << "the point between the fingers stays there";
    EXPECT_NEAR(map->localToGlobal(under).x, 240, 0.01);
    lift();
    // Ten times the distance asks for far more than the maximum, and the later 200 to 10 for a
    // twentieth, so both runs must end exactly on a limit.
    pinch(240, 160, 20, 200);
    EXPECT_FLOAT_EQ(map->scaleX(), MapState::MAX_SCALE);
    lift();
    pinch(240, 160, 200, 10);
    EXPECT_FLOAT_EQ(map->scaleX(), MapState::SCALE_MIN);
    // Position minus scaled pivot is the screen x of the map's left edge, whatever pivot the pinch
    // has left behind.
    EXPECT_NEAR(map->x() - map->pivotX() * map->scaleX(), 0, 0.01) << "centred: the ground fills the width";
    lift();
    EXPECT_TRUE(owner->selected.empty()) << "a pinch is never a tap";
}

TEST_F(MapStateTest, TheScriptedPinchOfTheWheelZoomsAboutItsPointAndSettlesInsideTheBounds) {
    buildLive(tower(6));
    const engine::Point under = map->globalToLocal({240, 120});
    const float before = map->scaleX();
    pinch(240, 120, 1.1f);
    // The starting scale may lie within a tenth of the maximum, so the expected value is capped as
    // well.
    EXPECT_NEAR(map->scaleX(), std::min(before * 1.1f, MapState::MAX_SCALE), 1e-4);
    EXPECT_NEAR(map->localToGlobal(under).y, 120, 0.01);
    advance(1.0);
    EXPECT_NEAR(map->localToGlobal(under).y, 120, 0.01) << "no fling after a pinch";
    EXPECT_TRUE(owner->selected.empty());
}

TEST_F(MapStateTest, CullingHidesExactlyTheFloorsOffTheScreen) {
    buildLive(tower(20));
    for (float drag : {0.0f, -900.0f, -2000.0f}) {
        SCOPED_TRACE(drag);
        // The loop variable hides the drag() helper, hence the explicit this. The first round
        // makes no gesture; -900 moves the finger from 100 down to 190 and -2000 from 100 to 300.
        // The map is not rebuilt between rounds, so the second drag starts where the first one
        // left it.
        drag == 0.0f ? void() : this->drag(240, 100, 240, 100 - drag / 10);
        advance(1.0);
        map->updateFloorVisibility();
        // A pass is skipped until the map has moved by the margin, so a shown floor may lie up to
        // two margins off the screen; one on the screen is always shown.
        const float margin = MapState::CULL_MARGIN / map->scaleX();
        int shown = 0;
        for (const auto& floor : map->floors()) {
            const engine::Rectangle bounds = floor->getBounds(nullptr);
            // The stage is 320 high. Floors that are neither on the screen nor far off are left
            // unchecked here, since either state is allowed for them.
            const bool onScreen = bounds.y < 320 && bounds.y + bounds.height > 0;
            const bool farOff = bounds.y > 320 + 2 * margin || bounds.y + bounds.height < -2 * margin;
            if (onScreen) {
                EXPECT_TRUE(floor->visible()) << "floor " << floor->floorNumber();
            }
            if (farOff) {
                EXPECT_FALSE(floor->visible()) << "floor " << floor->floorNumber();
            }
            shown += floor->visible() ? 1 : 0;
        }
        EXPECT_GT(shown, 0);
        EXPECT_LT(shown, 8);
        EXPECT_EQ(map->fountain()->visible(), map->groundFloor()->visible());
    }
}

TEST_F(MapStateTest, ATapPicksTheMachineUnderTheFingerAndNothingBetweenOrAboveMachines) {
    buildLive(tower(3, 4));  // four machines stand 150 apart, with room between them
    // Ids run from floor times ten, so 31 and 32 are the second and third of the four machines on
    // floor 3 and stand side by side.
    const auto centre = map->machineCenterOnStage(31);
    ASSERT_TRUE(centre.has_value());
    const auto neighbour = map->machineCenterOnStage(32);
    ASSERT_TRUE(neighbour.has_value());
    // Between two machines, and on the stars above one: the floor, but no machine picture.
    tap((centre->x + neighbour->x) / 2, centre->y);
    const auto machine = map->getMachineById(31);
    // The frame is measured before the successful tap, because picking the machine hands its layer
    // to the owner and leaves machineLayer() null.
    const engine::Rectangle frame = machine->machineLayer()->getBounds(nullptr);
    tap(centre->x, frame.y - 4);
    EXPECT_TRUE(owner->selected.empty());

    tap(centre->x, centre->y);
    ASSERT_EQ(owner->selected, std::vector<std::int64_t>{31});
    EXPECT_NE(owner->picture, nullptr);
    EXPECT_EQ(machine->machineLayer(), nullptr) << "the picture layer now belongs to the owner";
}

TEST_F(MapStateTest, ADragMovesTheMapAndAQuickReleaseFlingsIt) {
    buildLive(tower(10));
    map->zoomToLocation(8, 0, 1.0f);  // high up, clear of both limits
    // The height of the map's zero line is compared instead of y alone, so a pivot changed by a
    // touch does not look like movement.
    const float start = map->y() - map->pivotY() * map->scaleX();
    drag(240, 200, 240, 100);  // ten moves of 10 points up, towards the ground, released at once
    advance(1.0);
    const float glided = map->y() - map->pivotY() * map->scaleX();
    // The finger travels 100 points up, and its last moves of 10 points each are multiplied by the
    // fling factor for the glide.
    EXPECT_NEAR(glided - start, -100 - 10 * MapState::kFlingDistanceFactor, 0.5)
        << "the finger's 100 points, then the fling of its last moves";
    EXPECT_TRUE(owner->selected.empty());

    // Resting longer than the gap before lifting: no fling.
    stage->injectTouch(1, engine::TouchPhase::Began, 240, 200);
    for (int i = 1; i <= 5; ++i) {
        advance(1.0 / 60);
        stage->injectTouch(1, engine::TouchPhase::Moved, 240, 200 - 10.0f * i);
    }
    advance(0.05);
    // The loop already ended at 200 - 50 = 150, so this move covers no distance. It only reports
    // the finger again after a rest of 0.05 s.
    stage->injectTouch(1, engine::TouchPhase::Moved, 240, 150);
    const float beforeLift = map->y() - map->pivotY() * map->scaleX();
    stage->injectTouch(1, engine::TouchPhase::Ended, 240, 150);
    advance(1.0);
    EXPECT_NEAR(map->y() - map->pivotY() * map->scaleX(), beforeLift, 0.01);
}

TEST_F(MapStateTest, ATapOnAGlidingMapStopsItAndPicksNothing) {
    buildLive(tower(3));
    map->zoomToLocation(1, 2.0, 1.0f);
    // The zoom lasts 2 s, so at 0.2 s the map is still moving. The machine's centre is looked up
    // after this step, as an earlier position would no longer be under the finger.
    advance(0.2);
    const auto centre = map->machineCenterOnStage(11);
    ASSERT_TRUE(centre.has_value());
    tap(centre->x, centre->y);
    EXPECT_TRUE(owner->selected.empty());
    const float stopped = map->scaleX();
    advance(1.0);
    EXPECT_FLOAT_EQ(map->scaleX(), stopped) << "the zoom was stopped by the touch";
}

TEST_F(MapStateTest, ALockedMapTakesNoTouchAndLeavesNothingRunningWhenDestroyed) {
    build(tower(2));
    const float y = map->y();
    drag(240, 100, 240, 200);
    EXPECT_FLOAT_EQ(map->y(), y) << "locked from construction";
    map->initialTowerZoom(1.5);
    advance(0.5);
    map->destroy();
    map->destroy();  // twice is harmless
    // Runs well past 1.6 s, when the zoom's unlock would have fired had the map lived on.
    advance(3.0);
    EXPECT_EQ(owner->lockChanges, 0) << "the pending unlock died with the map";
    // Clearing the pointer makes the fixture's destructor skip its own destroy().
    map.reset();
}

TEST_F(MapStateTest, ADeliveryKeepsTheNewFloorHiddenAndLockedUntilItLandsAndIsStoredAtOnce) {
    // With floor 1 as the highest reached and two floors unlocked, floor 2 counts as newly won and
    // is delivered.
    UserInfo::getInstance().setTopFloorReached(1);
    build(tower(2));
    map->initialTowerZoom(1.5);
    EXPECT_EQ(UserInfo::getInstance().topFloorReached(), 2) << "stored before anything plays";
    const auto& delivered = map->floors()[2];
    const auto times = FloorDelivery::timesFor(false, 2.0);
    // The steps add up from the start of the zoom: rise - 0.1, then rise + 0.1, then landing +
    // 0.1, and last landing + 2.1, which is just past the 2 s wait for the unlock.
    advance(times.rise - 0.1);
    EXPECT_FALSE(delivered->visible()) << "culling keeps it hidden until it moves";
    EXPECT_TRUE(map->touchLocked());
    advance(0.2);
    EXPECT_TRUE(delivered->visible());
    advance(times.landing - times.rise);
    EXPECT_TRUE(map->touchLocked()) << "after a delivery the unlock waits 2 s";
    advance(2.0);
    EXPECT_FALSE(map->touchLocked());
}

// The ride on the manual clock: each sound at its absolute time, and the floor ends where it
// rests, upright, turning about its own corner again.
TEST_F(MapStateTest, AFloorRidesTheCraneIntoItsPlaceWithEachSoundAtItsTime) {
    build(tower(2));
    const auto floor = map->floors()[1];
    const float restX = floor->x();
    const float restY = floor->y();
    std::vector<std::pair<double, std::string>> heard;
    double now = 0.0;
    // Plays the delivery straight on floor 1, without the map's own sequence. The empty callbacks
    // show that a ride needs none of them, and playSound stamps each name with the time held in
    // now.
    FloorDelivery::play(floor, false, 2.0,
                        {.onMoving = nullptr,
                         .onLanded = nullptr,
                         .onDust = nullptr,
                         .onSettled = nullptr,
                         .playSound = [&](std::string_view name) { heard.emplace_back(now, name); }},
                        map);
    // The ride moves the pivot, so x alone would mislead. Taking off the scaled pivot gives the
    // floor's left edge, which starts at travelLeftX from its resting place as soon as play()
    // returns.
    EXPECT_FLOAT_EQ(floor->x() - floor->pivotX() * floor->scaleX(),
                    restX + FloorDelivery::kNormal.travelLeftX);
    for (int step = 0; step < 200; ++step) {
        // Set before advancing, so a sound played within a step is stamped with the step's end:
        // the landing due at 16.62 is recorded as 16.7. The 200 steps cover 20 s, beyond the last
        // sound at 18.3.
        now = step * 0.1 + 0.1;
        advance(0.1);
    }
    // Compared index by index, so the order of sounds sharing a time, such as the three at 12.7,
    // is checked too.
    const std::vector<std::pair<double, std::string>> expected{
        {5.5, "building_engine_rev"}, {5.5, "building_ratchet"},  {9.7, "building_servo_1"},
        {12.7, "building_beeps"},     {12.7, "building_servo_2"}, {12.7, "building_ratchet"},
        {16.62, "building_land"},     {17.4, "building_air_1"},   {17.5, "building_air_2"},
        {17.7, "building_air_1"},     {17.8, "building_crank_1"}, {18.0, "building_air_1"},
        {18.2, "building_air_1"},     {18.2, "building_crank_2"}, {18.3, "building_air_1"}};
    ASSERT_EQ(heard.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(heard[i].second, expected[i].second) << i;
        // Heard on the first 0.1 s step at or after its time.
        EXPECT_GE(heard[i].first + 1e-6, expected[i].first) << expected[i].second;
        EXPECT_LT(heard[i].first, expected[i].first + 0.1 + 1e-6) << expected[i].second;
    }
    EXPECT_NEAR(floor->x() - floor->pivotX() * floor->scaleX(), restX, 0.01);
    EXPECT_NEAR(floor->y(), restY, 0.01);
    EXPECT_FLOAT_EQ(floor->pivotY(), 0.0f);
    EXPECT_NEAR(floor->rotation(), 0.0f, 1e-4);
}

TEST_F(MapStateTest, ANewPlayersTowerOpensOnTheBuildersWelcomeWhoseAnswerDropsTheGroundFloor) {
    // Without a player id the opening zoom leads into the introduction instead of the ordinary
    // unlock.
    UserInfo::getInstance().setPlayerId(std::nullopt);
    events.listen({QuillmoorEvent::TOWER_DROP_GROUND_FLOOR});
    build(tower(1));
    map->initialTowerZoom(1.5);
    advance(2.0);
    EXPECT_TRUE(map->isPlayingGroundFloorAnimations);
    EXPECT_TRUE(map->touchLocked());
    EXPECT_FALSE(map->groundFloor()->visible());
    EXPECT_EQ(map->floors().size(), 2u) << "the ground and the first floor; the construction floor waits";
    // The welcome floor's builder and his button, which works while the map is locked.
    std::shared_ptr<ConstructionMan> builder;
    // Looks through the building layer's children because the welcome floor is not among the map's
    // floors. If several floors had a builder, the last one would be kept.
    for (const auto& child : map->buildingLayer()->children()) {
        if (const auto floor = std::dynamic_pointer_cast<TowerFloor>(child);
            floor && floor->constructionMan()) {
            builder = floor->constructionMan();
        }
    }
    ASSERT_NE(builder, nullptr);
    ASSERT_NE(builder->button(), nullptr);
    // Measured before the tap, since the button no longer exists once it has been answered.
    const engine::Rectangle sure = builder->button()->getBounds(nullptr);
    tap(sure.x + sure.width / 2, sure.y + sure.height / 2);
    EXPECT_EQ(events.types(), std::vector<std::string>{"TOWER_DROP_GROUND_FLOOR"});
    EXPECT_EQ(builder->button(), nullptr) << "his words and button go";
}

// The whole introduction as the map and the builder play it; the lobby's dialogs are left out
// (the name entry is announced by hand).
TEST_F(MapStateTest, TheIntroductionDropsTheGroundFloorAndTheFirstFloorThenOpensTheTower) {
    UserInfo::getInstance().setPlayerId(std::nullopt);
    // The ground floor's drop event is not listened for, so the recorded list begins with the
    // login dialog.
    events.listen({QuillmoorEvent::SHOW_LOGIN_DIALOG, QuillmoorEvent::TOWER_DROP_FIRST_FLOOR,
                   QuillmoorEvent::MAP_UNLOCK_TOUCH});
    auto floors = tower(1);
    // The locked second floor asks for 6 stars, which is the number the construction floor has to
    // show at the end.
    floors.push_back(floor(2, {machine(20)}, true, 6));
    build(floors);
    map->initialTowerZoom(1.5);
    advance(2.0);
    std::shared_ptr<ConstructionMan> welcome;
    for (const auto& child : map->buildingLayer()->children()) {
        if (const auto floor = std::dynamic_pointer_cast<TowerFloor>(child);
            floor && floor->constructionMan()) {
            welcome = floor->constructionMan();
        }
    }
    pressBuilderButton(welcome);
    EXPECT_EQ(BeginningAnimationSteps::currentStep, BeginningAnimationSteps::DROPPED_BASE);
    advance(0.3);
    EXPECT_EQ(welcome->pictureName(), "man_megaphone") << "he leaves at once";

    const auto& ground = map->groundFloor();
    const double landing = FloorDelivery::timesFor(true, 2.0).landing;
    // Since the button was pressed 0.3 s have passed, so this stops 0.1 s before the landing, and
    // the 0.2 s below moves to 0.1 s after it.
    advance(landing - 0.3 - 0.1);
    ASSERT_NE(ground->hoists(), nullptr);
    EXPECT_TRUE(ground->hoists()->hasHooks()) << "still hanging";
    EXPECT_EQ(ground->constructionMan()->pictureName(), "man_holding");
    EXPECT_EQ(welcome->parent(), nullptr) << "the welcoming builder ran off the scene";
    advance(0.2);
    const auto rider = ground->constructionMan();
    EXPECT_EQ(rider->pictureName(), "man_plans_unrolled");
    EXPECT_EQ(rider->button()->text(), "Next");
    EXPECT_TRUE(map->touchLocked()) << "no landing of the introduction unlocks";
    advance(1.0);
    EXPECT_FALSE(ground->hoists()->hasHooks()) << "the hooks flew off";
    EXPECT_EQ(ground->hoists()->loops().size(), 4u) << "the loops stay";

    pressBuilderButton(rider);
    EXPECT_EQ(events.types(), std::vector<std::string>{"SHOW_LOGIN_DIALOG"});
    // Stands in for the dialog's answer. Until it arrives the rider's button does not carry the
    // words that start the next drop.
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::NAME_ENTRY_COMPLETE);
    EXPECT_EQ(rider->button()->text(), "Bring it!");
    pressBuilderButton(rider);
    EXPECT_EQ(BeginningAnimationSteps::currentStep, BeginningAnimationSteps::DROPPED_FIRST_FLOOR);

    const auto& first = map->floors()[1];
    advance(landing + 0.1);
    EXPECT_EQ(BeginningAnimationSteps::currentStep, BeginningAnimationSteps::FINISHED);
    EXPECT_EQ(events.types(),
              (std::vector<std::string>{"SHOW_LOGIN_DIALOG", "TOWER_DROP_FIRST_FLOOR", "MAP_UNLOCK_TOUCH"}));
    EXPECT_EQ(first->constructionMan()->pictureName(), "man_plans_unrolled");
    EXPECT_TRUE(first->arrow()->visible()) << "the landing shows the first floor's arrow";
    const auto& top = map->constructionFloor();
    EXPECT_TRUE(top->visible());
    // One floor height of 90 above floor 1's top edge, then shifted by the offset: the same rule
    // as in an ordinary tower.
    EXPECT_FLOAT_EQ(top->y(), first->y() - kFloorHeight + MapState::TOP_FLOOR_OFFSET)
        << "the construction floor stands on floor 1";
    ASSERT_NE(top->starCountText(), nullptr);
    EXPECT_EQ(top->starCountText()->text(), "6");
    EXPECT_TRUE(map->touchLocked());
    advance(2.0);
    EXPECT_FALSE(map->touchLocked()) << "the builder's unlock waits 2 s after a delivery";
    // By now 2.1 s have passed since the landing, so waiting for the line's full time plus its
    // fade is more than enough.
    advance(ConstructionMan::kLastLineSeconds + ConstructionMan::kLastLineFadeSeconds);
    EXPECT_EQ(first->constructionMan()->words(), nullptr) << "his last line gives way to the heads-up";
}

// An ordinary delivery: the builder on the construction floor cues it and the met requirement
// spins away; after the landing the rider cheers and the next requirement shows.
TEST_F(MapStateTest, ADeliveryCuesTheBuilderAndLeavesTheNextRequirementOnTheConstructionFloor) {
    UserInfo::getInstance().setTopFloorReached(1);
    auto floors = tower(2);
    floors.push_back(floor(3, {machine(30)}, true, 11));
    build(floors);
    map->initialTowerZoom(1.5);
    const auto& top = map->constructionFloor();
    ASSERT_NE(top->starCountText(), nullptr);
    EXPECT_EQ(top->starCountText()->text(), "6") << "first the requirement just met";
    // Counted from the start of the zoom, the stops are 1.0 for the raised thumb, 4.2 for the
    // vanished requirement, 5.0 for the megaphone and 6.0 for the builder gone. The later wait
    // takes off those 6 s to arrive 0.1 s after the landing.
    advance(1.0);
    ASSERT_NE(top->constructionMan(), nullptr);
    EXPECT_EQ(top->constructionMan()->pictureName(), "man_thumbs_up");
    advance(3.2);
    EXPECT_EQ(top->starCountText(), nullptr) << "the met requirement spun away for good";
    EXPECT_EQ(top->starLabel(), nullptr);
    advance(0.8);
    EXPECT_EQ(top->constructionMan()->pictureName(), "man_megaphone");
    advance(1.0);
    EXPECT_EQ(top->constructionMan(), nullptr) << "he ran off";

    const auto& delivered = map->floors()[2];
    advance(FloorDelivery::timesFor(false, 2.0).landing - 6.0 + 0.1);
    EXPECT_EQ(delivered->constructionMan()->pictureName(), "man_cheer");
    EXPECT_TRUE(top->visible());
    ASSERT_NE(top->starCountText(), nullptr) << "the construction floor is not left blank";
    EXPECT_EQ(top->starCountText()->text(), "11");
    EXPECT_FLOAT_EQ(top->y(), delivered->y() - kFloorHeight + MapState::TOP_FLOOR_OFFSET);
    EXPECT_NE(top->starLabel(), nullptr);
}

TEST_F(MapStateTest, TheFountainSpraysOnWhileCullingHidesIt) {
    // The particle file has to be in the application's folder before the map is built, or the
    // fountain would find nothing to load for its emitter.
    std::filesystem::create_directories(application.path() / "particles");
    ASSERT_TRUE(engine::FileSystem::write(
        application.path() / Fountain::PARTICLE_FILE,
        *engine::FileSystem::read(VANTORRA_SOURCE_DIR "/assets/particles/fountain.xml")));
    buildLive(tower(12));
    ASSERT_NE(map->fountain()->emitter(), nullptr);
    EXPECT_TRUE(map->fountain()->emitter()->isEmitting());
    EXPECT_FALSE(map->fountain()->visible()) << "the view is up at floor 12";
    // Live particles while the fountain is hidden show that culling switches off the drawing and
    // not the simulation.
    EXPECT_GT(map->fountain()->emitter()->numParticles(), 0);
    EXPECT_DOUBLE_EQ(Fountain::volumeForDistance(0), 1.0);
    EXPECT_DOUBLE_EQ(Fountain::volumeForDistance(150), 0.5);
    // A straight line through the two values above would reach 0 at 150 * 2 = 300 and -1 at 600,
    // so this pins the volume at zero instead of letting it go negative.
    EXPECT_DOUBLE_EQ(Fountain::volumeForDistance(600), 0.0);
}

}  // namespace
