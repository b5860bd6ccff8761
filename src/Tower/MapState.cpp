/*
 * Builds the tower map from the lobby's floors, moves the view over it, and plays the introduction
 * and the delivery of a new floor. build() stacks the floors in hidden layers, becomeReady() shows
 * them once the machine pictures have reported, and initialTowerZoom() picks the opening. The view
 * is this sprite's own position, pivot and scale; touches, control buttons and tweens change it,
 * and sendUpdateInfo() passes the result on. Outside the introduction floors_ runs from the ground
 * floor to the construction floor, so the last but one is the top floor.
 */
#include "Tower/MapState.h"

#include <algorithm>
#include <cmath>

#include "Assets.h"
#include "Tower/ConstructionMan.h"
#include "Tower/FloorDelivery.h"
#include "Tower/Fountain.h"
#include "Tower/TowerFloor.h"
#include "Tower/TowerMachine.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/display/Image.h"
#include "engine/display/TouchEvent.h"
#include "engine/runtime/Log.h"
#include "engine/textures/PictureAtlas.h"

namespace {

constexpr float kGroundBelowLine = 65.0f;
constexpr float kFountainMargin = 400.0f;
constexpr float kSkyDrop = 1000.0f;
constexpr float kDeliveryZoom = 1.25f;
constexpr float kMachinePictureScale = 2.0f;  // the machines' pictures are high-definition

// A floor's own picture, without what stands beside it, in the building layer's units.
float pictureWidthOf(const TowerFloor& floor) {
    // The picture's width is in the floor's own units, hence the scale. A floor without a picture
    // falls back to its whole width.
    return floor.floorImage() ? floor.floorImage()->width() * floor.scaleX() : floor.width();
}

FloorInfo builtInFloor(std::int64_t number, int starsRequired) {
    return FloorInfo(number, std::nullopt, false, starsRequired);
}

}  // namespace

// The machines' pictures share atlas pages, so a screen of them draws in a call or two.
MapState::MapState(std::weak_ptr<MapStateDelegate> owner, const std::vector<FloorInfo>& floors)
    : owner_(std::move(owner)),
      pictureAtlas_(
          std::make_shared<engine::PictureAtlas>(GameServices::assets().renderer, kMachinePictureScale)) {
    build(floors);
}

MapState::~MapState() = default;

std::shared_ptr<MapState> MapState::create(std::weak_ptr<MapStateDelegate> owner,
                                           const std::vector<FloorInfo>& floors) {
    return std::make_shared<MapState>(std::move(owner), floors);
}

// Measured on the screen, from the pictures' stage bounds. Yields 0 when no floor has a picture or
// all of them end left of the screen.
float MapState::floorsRight() const {
    float right = 0.0f;
    for (const auto& floor : floors_) {
        if (const auto& picture = floor->floorImage()) {
            right = std::max(right, picture->getBounds(nullptr).right());
        }
    }
    return right;
}

float MapState::stageWidth() const {
    return GameServices::stageWidth();
}

float MapState::stageHeight() const {
    return GameServices::stageHeight();
}

// The order matters: positionFloor() centres floors on the ground picture's width, so ground_
// comes before any floor, and it measures the numbered floors from groundFloor_, so that one is
// added before the lobby's.
void MapState::build(const std::vector<FloorInfo>& floors) {
    mapLayer_ = engine::Sprite::create();
    foregroundLayer_ = engine::Sprite::create();
    foregroundLayer_->setTouchable(false);
    buildingLayer_ = engine::Sprite::create();
    buildingLayer_->setX(BUILDING_X);
    ground_ = engine::Image::create(Assets::GetTexture("tower_background"));
    ground_->setTouchable(false);
    // Up is negative and the ground line is y 0. The background ends 65 units above that line; the
    // foreground picture added in addFountain() reaches down to it.
    ground_->setY(-ground_->height() - kGroundBelowLine);
    mapLayer_->addChild(ground_);
    mapLayer_->addChild(buildingLayer_);
    addChild(mapLayer_);
    addChild(foregroundLayer_);

    groundFloor_ = addFloor(builtInFloor(TowerFloor::GROUND_FLOOR, 0));
    auto title = engine::Image::create(Assets::GetTexture("title"));
    title->setTouchable(false);
    title->setPosition(60, 97);
    groundFloor_->addChild(title);

    UserInfo& user = UserInfo::getInstance();
    // Starts as the highest value, so the min below finds the smallest requirement among the
    // locked floors: 45 and 30 leave 30. With no locked floor it stays, and means that nothing is
    // left to unlock.
    user.starsToUnlockNextFloor = TowerFloor::NO_REQUIREMENT;
    for (const FloorInfo& floor : floors) {
        if (floor.isLocked()) {
            user.starsToUnlockNextFloor =
                std::min(user.starsToUnlockNextFloor, floor.starsRequiredToUnlock());
        } else {
            // Locked floors are not built, so only machines on open floors count towards the
            // pictures to wait for.
            const auto added = addFloor(floor);
            machineImagesToLoad_ += static_cast<int>(added->machines().size());
        }
    }
    // While a delivery is pending the construction floor first shows the requirement just met.
    int requirement = user.starsToUnlockNextFloor;
    // The construction floor is not in the list yet, so back() is the top floor. Three entries
    // mean at least two floors above the ground floor; a smaller tower shows the next requirement.
    if (floors_.size() >= 3 && user.hasUnlockedNewFloor(floors_.back()->floorNumber())) {
        requirement = floors_.back()->floorInfo().starsRequiredToUnlock();
    }
    constructionFloor_ = TowerFloor::create(builtInFloor(TowerFloor::TOP_FLOOR, requirement));
    // Sets only the x, as the construction floor's number is -1. Its y stays 0 until
    // repositionTopFloor() places it on the top floor.
    positionFloor(*constructionFloor_);
    constructionFloor_->setY(0);
    buildingLayer_->addChildAt(constructionFloor_, 0);
    // It has to be last: the delivery animation is called on back(), and the top floor is looked
    // up as the last but one.
    floors_.push_back(constructionFloor_);

    // Lies behind everything and takes the touches over empty sky, where the ground picture,
    // itself untouchable, would let them through.
    blankTouchLayer_ = engine::Image::create(Assets::GetTexture("blank_square"));
    blankTouchLayer_->setWidth(ground_->width());
    blankTouchLayer_->setHeight(stageHeight());
    blankTouchLayer_->setY(-stageHeight());
    addChildAt(blankTouchLayer_, 0);

    // The ground is the map's extent; an arrow or a builder's words beside a floor are not.
    mapWidth_ = ground_->width();
    // The smallest scale is the one at which the map just fills the screen's width: a map 1000
    // wide on a screen 500 wide gives 0.5. The test avoids dividing by a zero width.
    SCALE_MIN = mapWidth_ > 0 ? stageWidth() / mapWidth_ : 1.0f;
    setX((stageWidth() - mapWidth_) / 2.0f);

    // Hidden until becomeReady(), so the tower doesn't appear with its pictures still arriving.
    buildingLayer_->setVisible(false);
    mapLayer_->setVisible(false);
    if (const auto owner = owner_.lock(); owner && owner->onMapViewPortChanged) {
        owner->onMapViewPortChanged(x() - pivotX() * scaleX(), y() - pivotY() * scaleY(), scaleX());
    }
    subscribe();
    addFountain();
    if (machineImagesToLoad_ == 0) {
        // No picture will ever report: the tower is ready as soon as its owner has placed it.
        GameServices::juggler().delayedCall(calls_.token(), 0.0, [this] { becomeReady(); });
    }
}

std::shared_ptr<TowerFloor> MapState::addFloor(FloorInfo info) {
    auto floor = TowerFloor::create(std::move(info), pictureAtlas_);
    positionFloor(*floor);
    // Higher floors stand behind lower ones: the machines' stars, above their frames, stay in
    // front of the slab of the floor above.
    buildingLayer_->addChildAt(floor, 0);
    floors_.push_back(floor);
    return floor;
}

void MapState::addFountain() {
    // Added after the building layer, so it covers the tower's foot; the fountain comes after it
    // and stands in front of both.
    auto foreground = engine::Image::create(Assets::GetTexture("tower_foreground"));
    foreground->setTouchable(false);
    foreground->setY(-foreground->height());
    mapLayer_->addChild(foreground);

    // Made without spray or sound. initialTowerZoom() starts it, or in the introduction
    // showFountainRising() once it has come to rest.
    fountain_ = Fountain::create(false);
    fountain_->setTouchable(false);
    // The fountain is in the map layer while the ground floor's x counts from the building layer,
    // so BUILDING_X is added.
    fountain_->setPosition(BUILDING_X + groundFloor_->x() + pictureWidthOf(*groundFloor_) / 2.0f -
                               fountain_->width() / 2.0f + FOUNTAIN_RIGHT_OF_MIDDLE,
                           FOUNTAIN_Y);
    mapLayer_->addChild(fountain_);
}

void MapState::subscribe() {
    auto& bus = QuillmoorEventDispatcher::getInstance();
    imageLoaded_ = bus.addEventListener(QuillmoorEvent::TOWER_MACHINE_IMAGE_LOADED,
                                        [this](const QuillmoorEvent&) { onMachineImageSettled(); });
    unlockTouch_ = bus.addEventListener(QuillmoorEvent::MAP_UNLOCK_TOUCH,
                                        [this](const QuillmoorEvent&) { onMapUnlockTouch(); });
}

// Floors stand centred on the ground by their pictures (an arrow or a builder beside one does not
// push it aside). The ground floor's picture ends 115 units above the ground line; floor n sits
// n pitches of floorHeight - FLOOR_OVERLAP above the ground floor's top edge.
void MapState::positionFloor(TowerFloor& floor) const {
    // A ground 1000 wide and a picture 400 wide give x 300.
    floor.setX((ground_->width() - pictureWidthOf(floor)) / 2.0f);
    const std::int64_t number = floor.floorNumber();
    const float height = floor.floorHeight();
    if (number == TowerFloor::GROUND_FLOOR) {
        floor.setY(-height + FIRST_FLOOR_OFFSET);
    } else if (number > TowerFloor::GROUND_FLOOR && groundFloor_) {
        const float groundTop = -groundFloor_->floorHeight() + FIRST_FLOOR_OFFSET;
        // With a pitch of 200 and the ground floor's top at -315, floor 2 goes to -715. The pitch
        // comes from the floor's own height, so the stack is even only while the numbered floors
        // are equally high, and a number left out leaves a gap.
        floor.setY(groundTop - (height - FLOOR_OVERLAP) * static_cast<float>(number));
    }
}

void MapState::onMachineImageSettled() {
    ++machineImagesLoaded_;
    // Compared with >= so that more reports than machines counted still open the map.
    if (!isMapReady_ && machineImagesLoaded_ >= machineImagesToLoad_) {
        becomeReady();
    }
}

void MapState::becomeReady() {
    // Both the picture count and the delayed call in build() lead here, and the flag lets only the
    // first through. Two floors are needed because the code below reads the last but one.
    if (isMapReady_ || floors_.size() < 2) {
        return;
    }
    isMapReady_ = true;
    imageLoaded_.cancel();
    buildingLayer_->setVisible(true);
    mapLayer_->setVisible(true);
    // The owner hears of it before the view is put into the sky, so a position it sets directly in
    // its callback is replaced below.
    if (const auto owner = owner_.lock(); owner && owner->towerReady) {
        owner->towerReady();
    }
    sendUpdateInfo();
    // The positions below are worked out for a pivot of 0.
    rebasePivot();
    // High in the sky above the top floor: the first zoom comes down to the tower.
    const TowerFloor& top = *floors_[floors_.size() - 2];
    setScale(kReadyScale);
    setX(stageWidth() / 2.0f - top.x() * kReadyScale - pictureWidthOf(top) * kReadyScale / 2.0f);
    // The point kSkyHeightAtReady units over the top floor comes to lie paddingAboveBuilding_
    // below the screen's upper edge.
    setY(-(top.y() - kSkyHeightAtReady) * kReadyScale + paddingAboveBuilding_);
    sendUpdateInfo();
}

void MapState::initialTowerZoom(double introDuration) {
    if (floors_.size() < 2) {
        return;
    }
    UserInfo& user = UserInfo::getInstance();
    const auto top = floors_[floors_.size() - 2];
    // Set before repositionTopFloor(), which uses it to decide whether the construction floor
    // waits in the new floor's slot or sits on top.
    hasUnlockedNewFloor_ = user.hasUnlockedNewFloor(top->floorNumber());
    repositionTopFloor();

    // The view goes to the top floor unless the machine played last is still on the tower. An id
    // of 0 is not accepted as a last machine.
    std::int64_t target = top->floorNumber();
    if (const auto played = getMachineById(user.lastMachinePlayed); played && user.lastMachinePlayed != 0) {
        target = played->floorNumber();
    }
    if (user.starsToUnlockNextFloor == TowerFloor::NO_REQUIREMENT && !hasUnlockedNewFloor_) {
        constructionFloor_->displayComingSoon();
    } else {
        constructionFloor_->displayStarsRequiredHint(hasUnlockedNewFloor_);
    }
    // A player without an id gets the introduction instead of the usual opening. It returns before
    // the fountain starts, because there the fountain is hidden at first and rises later.
    if (!user.hasPlayerId()) {
        startIntroduction(introDuration);
        return;
    }
    fountain_->startFountain();
    if (hasUnlockedNewFloor_) {
        newFloorAddedOnThisLoad_ = true;
        newFloorAnimationStarted_ = false;
        lockTouch();
        top->setVisible(false);
        addNewFloor(top, 2.0);
        // Stored before anything plays, so leaving early does not deliver it again.
        user.setTopFloorReached(top->floorNumber());
        // The construction floor waits where the new floor will land, so looking at it shows the
        // landing.
        target = TowerFloor::TOP_FLOOR;
    }
    zoomToLocation(target, introDuration, kDeliveryZoom);
    // Touch comes back when the zoom is over. If a delivery is still pending then, its landing
    // callback unlocks instead.
    GameServices::juggler().delayedCall(calls_.token(), introDuration, [this] {
        if (!hasUnlockedNewFloor_) {
            setTouchLocked(false);
        }
    });
}

void MapState::startIntroduction(double introDuration) {
    // When there is a floor above the ground floor, this takes the construction floor off the
    // list. The member still holds it, and introAnimationShowFirstMachineFloor() puts it back
    // behind floor 1.
    floors_.resize(std::min<std::size_t>(floors_.size(), 2));
    newFloorAnimationStarted_ = false;
    lockTouch();
    // While this is set, updateFloorVisibility() leaves the hidden floors alone, and a landing
    // does not give touch back.
    isPlayingGroundFloorAnimations = true;
    for (const auto& floor : floors_) {
        floor->setVisible(false);
        positionFloor(*floor);
    }
    fountain_->setVisible(false);
    constructionFloor_->setVisible(false);
    auto& bus = QuillmoorEventDispatcher::getInstance();
    dropGroundFloor_ =
        bus.addEventListener(QuillmoorEvent::TOWER_DROP_GROUND_FLOOR,
                             [this](const QuillmoorEvent&) { introAnimationShowGroundFloor(); });
    dropFirstFloor_ =
        bus.addEventListener(QuillmoorEvent::TOWER_DROP_FIRST_FLOOR,
                             [this](const QuillmoorEvent&) { introAnimationShowFirstMachineFloor(); });
    // A second ground floor that carries the welcome. It is kept out of floors_, so getFloor()
    // doesn't find it in place of the real one, and destroy() has to release it separately.
    welcomeFloor_ = TowerFloor::create(builtInFloor(TowerFloor::GROUND_FLOOR, 0));
    welcomeFloor_->showWelcomeConstruction();
    positionFloor(*welcomeFloor_);
    buildingLayer_->addChild(welcomeFloor_);
    zoomToLocation(TowerFloor::GROUND_FLOOR, introDuration, kDeliveryZoom);
}

// The floor rides the crane from below the tower into its place; touch comes back at the landing.
void MapState::addNewFloor(const std::shared_ptr<TowerFloor>& floor, double delay) {
    // Outside the introduction the last floor is the construction floor, which plays its part of
    // the delivery. During the introduction it is off the list or hidden.
    if (!isPlayingGroundFloorAnimations && !floors_.empty()) {
        floors_.back()->callNewFloorAnimation(delay);
    }
    positionFloor(*floor);
    // Floors are put in at the back; adding this one again brings it to the front while it hangs
    // from the crane.
    buildingLayer_->removeChild(floor);
    buildingLayer_->addChild(floor);
    // The dust and hoist callbacks hold the floor weakly and skip it if it has gone. The others
    // use this map, and go with the token of calls_, which destroy() invalidates.
    const std::weak_ptr<TowerFloor> delivered = floor;
    FloorDelivery::play(floor, isPlayingGroundFloorAnimations, delay,
                        {.onMoving = [this] { newFloorAnimationStarted_ = true; },
                         .onLanded =
                             [this, number = floor->floorNumber()] {
                                 engine::Log::debug("MapState",
                                                    "floor " + std::to_string(number) + " delivered");
                                 // Cleared before repositionTopFloor(), which would otherwise put
                                 // the construction floor back into the slot now taken.
                                 hasUnlockedNewFloor_ = false;
                                 if (!isPlayingGroundFloorAnimations) {
                                     setTouchLocked(false);
                                 }
                                 repositionTopFloor();
                             },
                         .onDust =
                             [delivered] {
                                 if (const auto landing = delivered.lock()) {
                                     landing->landPoofs();
                                 }
                             },
                         .onSettled =
                             [delivered] {
                                 if (const auto landed = delivered.lock()) {
                                     landed->removeHoists();
                                 }
                             },
                         .playSound = nullptr},
                        calls_.token());
    floor->addHoists();
}

void MapState::introAnimationShowGroundFloor() {
    // The floor is dropped once, so a repeated event must not start a second delivery.
    dropGroundFloor_.cancel();
    addNewFloor(groundFloor_, 2.0);
    GameServices::juggler().delayedCall(calls_.token(), kIntroViewMovesAfter, [this] {
        zoomToLocation(1, kIntroViewSeconds, kDeliveryZoom, kIntroViewExtra);
    });
    showFountainRising();
}

void MapState::showFountainRising() {
    // The resting place from addFountain() is kept before the fountain is moved off it, as the
    // tween has to end there.
    const float restY = fountain_->y();
    fountain_->setVisible(true);
    fountain_->setY(restY + kFountainRise);
    GameServices::juggler()
        .tween(fountain_, kFountainRiseSeconds)
        .delay(kFountainRiseAfter)
        .yTo(restY)
        .onComplete(calls_.token(), [this] { fountain_->startFountain(); });
}

void MapState::introAnimationShowFirstMachineFloor() {
    dropFirstFloor_.cancel();
    if (floors_.size() < 2 || !constructionFloor_) {
        return;
    }
    // Set before the zoom, which picks its distance above the floor by it. It also makes
    // repositionTopFloor() show the construction floor again at the landing.
    newFloorAddedOnThisLoad_ = true;
    zoomToLocation(1, kIntroViewSeconds, kDeliveryZoom);
    // Runs with the introduction flag still set. The construction floor is listed again right
    // after it, so at the landing the last but one is floor 1.
    addNewFloor(floors_[1], 2.0);
    // The padding above the building stays: the view rests above floor 1 with room for the
    // builder's words, and a first touch must not pull the tower down from there.
    floors_.push_back(constructionFloor_);
}

// The construction floor's picture reaches over the top floor's by its slab; while a delivery is
// pending it waits in the slot the delivered floor lands in. Measured from the top floor's own
// picture, so machines and stars reaching above it, and a title hanging below the ground floor,
// do not move it.
void MapState::repositionTopFloor() {
    if (floors_.size() < 2 || !constructionFloor_) {
        return;
    }
    const TowerFloor& top = *floors_[floors_.size() - 2];
    buildingLayer_->removeChild(constructionFloor_);
    buildingLayer_->addChildAt(constructionFloor_, 0);  // the highest, so behind everything
    // A floor that just landed still hangs from the crane's pivot: its top edge is what counts.
    const float topY = top.y() - top.pivotY() * top.scaleY();
    // With the top edge at -900 and a construction floor 200 high this gives -1100 plus
    // TOP_FLOOR_OFFSET, the amount by which the two pictures overlap.
    constructionFloor_->setY(topY - constructionFloor_->floorHeight() + TOP_FLOOR_OFFSET);
    // Replaces the y just set: the lower edges of the construction floor and the waiting floor are
    // brought level.
    if (hasUnlockedNewFloor_) {
        constructionFloor_->setY(top.y() + top.height() - constructionFloor_->height());
    } else if (newFloorAddedOnThisLoad_) {
        constructionFloor_->setVisible(true);
        // The requirement just met spun away; the next one takes its place.
        constructionFloor_->setStarsRequired(UserInfo::getInstance().starsToUnlockNextFloor);
        if (constructionFloor_->floorInfo().starsRequiredToUnlock() < TowerFloor::NO_REQUIREMENT) {
            constructionFloor_->displayStarsRequiredHint(true);
            constructionFloor_->onlyDisplayStarRequirement();
        } else {
            constructionFloor_->displayComingSoon();
        }
    }
}

// Moves the pivot to 0 without moving the picture. With x 300, pivot 100 and scale 2, x becomes
// 100, and map point 100 is still drawn at 100 + 200 = 300. Code that works out positions or
// limits without a pivot term calls this first.
void MapState::rebasePivot() {
    setX(x() - pivotX() * scaleX());
    setY(y() - pivotY() * scaleY());
    setPivot(0, 0);
}

void MapState::killViewTweens() {
    GameServices::juggler().removeTweens(weak_from_this());
}

void MapState::tweenView(double duration, float scale, float x, float y) {
    GameServices::juggler()
        .tween(shared_from_this(), duration)
        .scaleTo(scale)
        .xTo(x)
        .yTo(y)
        .onUpdate(weak_from_this(), [this] { sendUpdateInfo(); });
    if (duration <= 0) {
        sendUpdateInfo();  // a jump has no steps to report it
    }
}

void MapState::zoomToLocation(std::int64_t floorNumber, double duration, float zoom, float extra) {
    rebasePivot();
    // Kept because only a real request for the ground floor gets the extra 50 below, not a number
    // that falls back to it.
    const std::int64_t requested = floorNumber;
    // With floors 0 to 3 and the construction floor the list has 5 entries: 5 and above show the
    // ground floor, 4 finds nothing and leaves the view where it is, and -1 finds the construction
    // floor.
    if (floorNumber >= static_cast<std::int64_t>(floors_.size())) {
        floorNumber = TowerFloor::GROUND_FLOOR;
    }
    const auto floor = getFloor(floorNumber);
    if (!floor) {
        return;
    }
    // For a floor at y -800, 100 units above it and zoom 1.25, the target is 900 * 1.25 = 1125,
    // which draws map row -900 at screen row 0.
    const float above = (newFloorAddedOnThisLoad_ ? kViewAboveFloorAfterDelivery : kViewAboveFloor) + extra;
    // The point `above` units over the floor's top edge comes to the screen's top edge.
    const float targetY =
        -(floor->y() - above) * zoom - (requested == TowerFloor::GROUND_FLOOR ? 50.0f : 0.0f);
    // The floor's picture comes to the middle of the screen.
    tweenView(duration, zoom,
              stageWidth() / 2.0f - (BUILDING_X + floor->x()) * zoom - pictureWidthOf(*floor) * zoom / 2.0f,
              targetY);
}

// Raising y slides the tower down and brings the sky into view: from y 600 at zoom 1.25 it goes to
// 600 + 1250 = 1850. The x is left alone.
void MapState::zoomTowerToSky(double duration, float zoom) {
    GameServices::juggler()
        .tween(shared_from_this(), duration)
        .scaleTo(zoom)
        .yTo(std::fabs(y() + kSkyDrop * zoom))
        .onUpdate(weak_from_this(), [this] { sendUpdateInfo(); });
}

void MapState::updateFloorVisibility() {
    // Before the map is ready and during the introduction, other steps decide which floors show.
    if (!isMapReady_ || isPlayingGroundFloorAnimations || floors_.empty()) {
        return;
    }
    const float s = scaleX();
    const float H = stageHeight();
    // This is the height of the screen's lower edge over the ground line, in screen units: with
    // the line at 1500 on a screen 500 high it is 1000.
    const float top = y() - pivotY() * s - H;
    const float margin = CULL_MARGIN / s;
    // The stored point holds the scale in x and the view's y in y. At an unchanged scale, small
    // moves are skipped; the same margin widens the range below, so floors near the edge are
    // already showing.
    if (lastMapPositionChecked_ && lastMapPositionChecked_->x == s &&
        std::fabs(lastMapPositionChecked_->y - y()) <= margin) {
        return;
    }
    lastMapPositionChecked_ = engine::Point{s, y()};
    const bool deliveryWaiting = hasUnlockedNewFloor_ && !newFloorAnimationStarted_;
    const std::int64_t delivered = floors_[floors_.size() - 2]->floorNumber();
    for (const auto& floor : floors_) {
        // Everything a floor shows counts: its machines and stars reach above its picture.
        const engine::Rectangle bounds = floor->bounds();
        // The height of the floor's upper edge over the ground line. At 1200, with the screen's
        // lower edge at 1000, it is 200 up the screen; a floor 300 high then reaches 100 below the
        // screen and is still shown.
        const float d = -bounds.y * s;
        bool shown = d - top > -margin && d - top - bounds.height * s < H + margin;
        if (deliveryWaiting && floor->floorNumber() == delivered) {
            shown = false;  // the delivery shows it when it starts to rise
        }
        floor->setVisible(shown);
    }
    fountain_->setVisible(groundFloor_->visible());
}

void MapState::sendUpdateInfo() {
    // Without an owner nothing is updated, neither the sky nor the fountain's volume.
    const auto owner = owner_.lock();
    if (!owner) {
        return;
    }
    const float s = scaleX();
    // The empty sky that catches touches follows the screen, whatever the scale.
    blankTouchLayer_->setY(pivotY() - y() / s);
    // Both values are in the map's own units: with y 1000, pivot 0 and scale 2, screen row 0 is
    // map row -500, and a screen 600 high covers 300 units.
    blankTouchLayer_->setHeight(stageHeight() / s);
    const float groundLine = y() - pivotY() * s;
    if (owner->onMapViewPortChanged) {
        owner->onMapViewPortChanged(x() - pivotX() * s, groundLine, s);
    }
    // The first 400 units between the ground line and the fountain's y cost no volume. As
    // volumeForDistance() reaches 0 at 300, the sound is gone from 700 on.
    if (fountain_) {
        fountain_->setFountainDistance(
            std::max(0.0f, std::fabs(groundLine - fountain_->y()) - kFountainMargin));
    }
}

// Searches by number, not by index, because the construction floor is last in the list but has the
// number -1.
std::shared_ptr<TowerFloor> MapState::getFloor(std::int64_t floorNumber) const {
    const auto found = std::find_if(floors_.begin(), floors_.end(), [floorNumber](const auto& floor) {
        return floor->floorNumber() == floorNumber;
    });
    return found == floors_.end() ? nullptr : *found;
}

std::shared_ptr<TowerMachine> MapState::getMachineById(std::int64_t machineId) const {
    for (const auto& floor : floors_) {
        for (const auto& machine : floor->machines()) {
            if (machine->machineId() == machineId) {
                return machine;
            }
        }
    }
    return nullptr;
}

std::optional<engine::Point> MapState::machineCenterOnStage(std::int64_t machineId) const {
    const auto machine = getMachineById(machineId);
    if (!machine || !machine->machineLayer() || !machine->frame() || !mapLayer_->visible()) {
        return std::nullopt;
    }
    const auto floor = getFloor(machine->floorNumber());
    // updateFloorVisibility() hides floors out of view, and a machine on one has no point to give.
    // Its margin keeps floors just past the edge visible, so the point may lie slightly off the
    // screen.
    if (floor && !floor->visible()) {
        return std::nullopt;
    }
    // The picture may reach below its frame, where a finger picks nothing.
    const engine::Rectangle bounds = machine->frame()->getBounds(nullptr);
    return engine::Point{bounds.x + bounds.width / 2.0f, bounds.y + bounds.height / 2.0f};
}

std::optional<engine::Point> MapState::builderButtonCenterOnStage() const {
    // While the view glides, a tap aimed now would land beside the button.
    if (!buildingLayer_ || GameServices::juggler().hasTweens(weak_from_this())) {
        return std::nullopt;
    }
    // Walks the layer and not floors_, because the welcome floor with its builder is only in the
    // layer.
    for (const auto& child : buildingLayer_->children()) {
        const auto floor = std::dynamic_pointer_cast<TowerFloor>(child);
        if (!floor || !floor->visible() || !floor->constructionMan()) {
            continue;
        }
        if (const auto& button = floor->constructionMan()->button(); button && button->stage()) {
            const engine::Rectangle bounds = button->getBounds(nullptr);
            return engine::Point{bounds.x + bounds.width / 2.0f, bounds.y + bounds.height / 2.0f};
        }
    }
    return std::nullopt;
}

float MapState::maxVerticalScroll() const {
    if (floors_.size() < 2) {
        return 0.0f;
    }
    // The screen's top edge may rise to the padding above the highest floor, and no further.
    float highest = 0.0f;
    for (const auto& floor : floors_) {
        highest = std::min(highest, floor->bounds().y);
    }
    const float s = scaleY();
    // At this y, screen row 0 shows the row paddingAboveBuilding_ over the highest floor. With the
    // highest at -2000, padding 100, scale 0.5 and pivot 0 it is 1050.
    return pivotY() * s + (paddingAboveBuilding_ - highest) * s;
}

void MapState::destroy() {
    // Listeners, tweens and delayed calls go first, since their callbacks use the floors and
    // layers released below.
    touchHandler_.cancel();
    imageLoaded_.cancel();
    unlockTouch_.cancel();
    dropGroundFloor_.cancel();
    dropFirstFloor_.cancel();
    GameServices::juggler().removeAllOf(weak_from_this());
    calls_.invalidate();
    zoomCalls_.invalidate();
    unlockCalls_.invalidate();
    owner_.reset();
    if (fountain_) {
        fountain_->removeFromParent();
        fountain_->destroy();
        fountain_.reset();
    }
    for (const auto& floor : floors_) {
        floor->removeFromParent();
        floor->destroy();
    }
    floors_.clear();
    if (welcomeFloor_) {
        welcomeFloor_->removeFromParent();
        welcomeFloor_->destroy();
        welcomeFloor_.reset();
    }
    // If it was in floors_ the loop above has already destroyed it and it has no parent. This
    // catches the introduction, when it is off the list but still in the building layer.
    if (constructionFloor_ && constructionFloor_->parent()) {
        constructionFloor_->removeFromParent();
        constructionFloor_->destroy();
    }
    groundFloor_.reset();
    constructionFloor_.reset();
    for (auto* layer : {&blankTouchLayer_, &ground_}) {
        layer->reset();
    }
    for (auto* layer : {&foregroundLayer_, &mapLayer_, &buildingLayer_}) {
        if (*layer) {
            (*layer)->removeChildren(true);
            (*layer)->removeFromParent(true);
            layer->reset();
        }
    }
    engine::Sprite::destroy();
}

void MapState::setTouchLocked(bool locked) {
    const auto tellOwner = [this] {
        if (const auto owner = owner_.lock(); owner && owner->onTouchLockedChanged) {
            owner->onTouchLockedChanged();
        }
    };
    // Locking works at once, unlocking after a delay. Unlocks have a lifetime of their own, so a
    // lock can drop those pending without touching the other delayed calls.
    if (locked) {
        unlockCalls_.invalidate();  // an unlock on its way must not undo this lock
        touchHandler_.cancel();
        touchLocked_ = true;
        tellOwner();
        return;
    }
    const double delay = newFloorAddedOnThisLoad_ ? kUnlockAfterDeliverySeconds : kUnlockSeconds;
    GameServices::juggler().delayedCall(unlockCalls_.token(), delay, [this, tellOwner] {
        touchLocked_ = false;
        tellOwner();
        // The map listens for touches only from here until the next lock.
        touchHandler_ = addEventListener<engine::TouchEvent>(
            engine::TouchEvent::TOUCH, [this](engine::TouchEvent& event) { onTouch(event); });
    });
}

void MapState::onTouch(engine::TouchEvent& event) {
    if (!isMapReady_ || touchLocked_) {
        return;
    }
    // Keeps the map alive to the end of the handler, even if the owner lets go of it when a
    // machine is chosen.
    const auto self = shared_from_this();
    const auto touches = event.getTouches(this);
    const auto phaseOf = [&](engine::TouchPhase phase) {
        engine::TouchEvent::Touches found;
        std::copy_if(touches.begin(), touches.end(), std::back_inserter(found),
                     [phase](const auto& touch) { return touch->phase() == phase; });
        return found;
    };
    const auto began = phaseOf(engine::TouchPhase::Began);
    const auto moved = phaseOf(engine::TouchPhase::Moved);
    const auto ended = phaseOf(engine::TouchPhase::Ended);
    if (!began.empty()) {
        // Asks about running tweens before they are removed; afterwards the gesture could not tell
        // that this touch caught a moving view.
        gesture_.touchBegan(touches.size() == 1, GameServices::juggler().hasTweens(weak_from_this()),
                            {x(), y()}, began.front()->globalLocation());
        killViewTweens();
        zoomCalls_.invalidate();
    }
    if (touches.size() > 1) {
        gesture_.severalFingers();
    }
    if (touches.size() == 1) {
        gesture_.oneFingerAt(GameServices::clock()->seconds());
    }
    if (moved.size() == 1) {
        // One finger moving drags, even while a second one rests.
        const engine::Point movement = moved.front()->getMovement(nullptr);
        // The sideways part doesn't last: towerFixCenter() below centres the map again, so a drag
        // moves the view up and down only.
        setPosition(x() + movement.x, y() + movement.y);
        gesture_.dragged({x(), y()}, moved.front()->globalLocation());
    } else if (touches.size() == 2 && moved.size() == 2 && ended.empty()) {
        gesture_.pinched();
        pinch(moved[0]->globalLocation(), moved[1]->globalLocation(), moved[0]->previousGlobalLocation(),
              moved[1]->previousGlobalLocation());
    }
    // True when the last finger lifts. The check of the bounds comes later, and a tap is tried on
    // the machines before any fling starts.
    if (!ended.empty() && touches.size() == 1) {
        GameServices::juggler().delayedCall(calls_.token(), kBoundsDelaySeconds,
                                            [this] { animateToBounds(); });
        if (gesture_.isTap()) {
            checkForLocationSelected(mapLayer_->globalToLocal(ended.front()->globalLocation()));
        }
        checkForSlideAnimation();
    }
    // The limits are applied after the gesture and before the report, so the owner is told the
    // corrected view.
    towerFixCenter();
    sendUpdateInfo();
}

// The point between the fingers stays under them while the distance between them scales the map.
void MapState::pinch(engine::Point a, engine::Point b, engine::Point previousA, engine::Point previousB) {
    const auto middle = [](engine::Point p, engine::Point q) {
        return engine::Point{(p.x + q.x) / 2.0f, (p.y + q.y) / 2.0f};
    };
    const float before = std::hypot(previousA.x - previousB.x, previousA.y - previousB.y);
    // Two fingers at one point have no distance to divide by.
    if (before <= 0.0f) {
        return;
    }
    // The map point that was under the old middle becomes the pivot and is placed at the new
    // middle, so scaling leaves it there.
    const engine::Point pivot = globalToLocal(middle(previousA, previousB));
    const engine::Point now = middle(a, b);
    const engine::Point place = parent() ? parent()->globalToLocal(now) : now;
    setPivot(pivot.x, pivot.y);
    setPosition(place.x, place.y);
    // Fingers going from 100 to 150 apart give 1.5, which takes a scale of 0.8 to 1.2, within the
    // limits.
    const float ratio = std::hypot(a.x - b.x, a.y - b.y) / before;
    setScale(std::clamp(scaleX() * ratio, SCALE_MIN, MAX_SCALE));
}

void MapState::towerFixCenter() {
    const float s = scaleX();
    // A map 1000 wide at scale 0.5 on a screen 400 wide, with pivot 0, gets x 200 - 250 = -50 and
    // reaches past both sides equally.
    setX(stageWidth() / 2.0f - mapWidth_ * s / 2.0f + pivotX() * s);
    // The ground line may not rise above the screen's lower edge. The upper limit is applied
    // second, so it wins when the tower is too low for both.
    if (y() - pivotY() * s < stageHeight()) {
        setY(stageHeight() + pivotY() * s);
    }
    if (y() > maxVerticalScroll()) {
        setY(maxVerticalScroll());
    }
}

void MapState::checkForSlideAnimation() {
    const auto speed = gesture_.flingSpeed();
    if (!speed) {
        return;
    }
    // The lower limit has no pivot term, so the pivot must be 0.
    rebasePivot();
    // The inner max matters for a low tower: std::clamp requires that its upper limit is not below
    // its lower one.
    const float target = std::clamp(y() + *speed * kFlingDistanceFactor, stageHeight(),
                                    std::max(stageHeight(), maxVerticalScroll()));
    GameServices::juggler()
        .tween(shared_from_this(), kFlingSeconds)
        .yTo(target)
        .onUpdate(weak_from_this(), [this] { sendUpdateInfo(); });
}

void MapState::animateToBounds() {
    if (touchLocked_) {
        return;  // a chosen machine's zoom into the sky must not be pulled back
    }
    rebasePivot();
    const float width = mapWidth_ * scaleX();
    // Takes xTo or yTo as a member pointer, so each axis gets a tween of its own with the same
    // duration and report.
    const auto glide = [this](auto property, float to) {
        auto tween = GameServices::juggler().tween(shared_from_this(), kBoundsSeconds);
        (tween.*property)(to).onUpdate(weak_from_this(), [this] { sendUpdateInfo(); });
    };
    using Builder = engine::TweenBuilder<engine::DisplayObject>;
    // A gap to the right of the map is closed by bringing the right edges together: width 800 on a
    // screen 400 wide with x -500 glides to -400.
    if (x() < stageWidth() - width) {
        glide(&Builder::xTo, stageWidth() - width);
    } else if (x() > MAX_X) {
        glide(&Builder::xTo, 0.0f);
    }
    if (y() < stageHeight()) {
        glide(&Builder::yTo, stageHeight());
    } else if (y() > height()) {
        glide(&Builder::yTo, height());
    }
}

void MapState::checkForLocationSelected(engine::Point inMapLayer) {
    const engine::Point global = mapLayer_->localToGlobal(inMapLayer);
    std::vector<std::shared_ptr<TowerMachine>> candidates;
    // Floors under the point are found first, then their machines are tested. Hidden floors are
    // passed over, and the first machine hit ends the search.
    for (const auto& floor : floors_) {
        if (floor->visible() && floor->hitTest(floor->globalToLocal(global))) {
            candidates.insert(candidates.end(), floor->machines().begin(), floor->machines().end());
        }
    }
    for (const auto& machine : candidates) {
        const auto& layer = machine->machineLayer();
        if (layer && layer->hitTest(layer->globalToLocal(global))) {
            locationSelected(machine);
            return;
        }
    }
}

void MapState::locationSelected(const std::shared_ptr<TowerMachine>& machine) {
    // The picture pointer and the copied details stay valid during the owner's callback, even if
    // it takes the tower down.
    const std::shared_ptr<engine::Sprite> picture = machine->machineLayer();
    const MachineInfo chosen = machine->machineInfo();
    machine->popMachinePreview();
    if (const auto owner = owner_.lock(); owner && owner->roomSelected) {
        owner->roomSelected(chosen, picture);
    }
}

void MapState::mapControlScroll(float amount) {
    if (touchLocked_) {
        return;
    }
    // A glide still running would go on setting y against the button's steps.
    killViewTweens();
    rebasePivot();
    setY(y() + amount);
    towerFixCenter();
    sendUpdateInfo();
}

void MapState::mapControlScrollStopped(float speed) {
    if (touchLocked_) {
        return;
    }
    killViewTweens();
    // A speed of 5 glides on by 50 units, and -5 by 50 the other way, within the same limits as a
    // fling.
    const float target =
        std::clamp(y() + speed * 10.0f, stageHeight(), std::max(stageHeight(), maxVerticalScroll()));
    GameServices::juggler()
        .tween(shared_from_this(), kControlGlideSeconds, engine::Ease::expoOut)
        .yTo(target)
        .onUpdate(weak_from_this(), [this] { sendUpdateInfo(); });
}

void MapState::mapControlZoom(float amount) {
    if (touchLocked_) {
        return;
    }
    killViewTweens();
    // Only the first step of a hold chooses the pivot; the later ones scale about the same point,
    // so the view doesn't wander.
    if (!isZooming_) {
        // Zoom about the middle of the screen, the picture staying where it is.
        rebasePivot();
        const engine::Point centre = globalToLocal({stageWidth() / 2.0f, stageHeight() / 2.0f});
        setPivot(mapWidth_ / 2.0f, centre.y);
        // The reverse of rebasePivot(): with x -50, pivot 500 and scale 0.5, x becomes 200 and the
        // picture stays put.
        setX(x() + pivotX() * scaleX());
        setY(y() + pivotY() * scaleY());
    }
    isZooming_ = true;
    setScale(std::clamp(scaleX() + amount, SCALE_MIN, MAX_SCALE));
    towerFixCenter();
    sendUpdateInfo();
}

void MapState::mapControlZoomStopped(float amount) {
    if (touchLocked_) {
        return;
    }
    // The next hold picks its centre anew, as the view may have moved by then.
    isZooming_ = false;
    GameServices::juggler()
        .tween(shared_from_this(), kControlGlideSeconds, engine::Ease::backOut)
        .scaleTo(std::clamp(scaleX() + amount * 6.0f, SCALE_MIN, MAX_SCALE))
        .onUpdate(weak_from_this(), [this] {
            // The limits of y depend on the scale, so they are applied again at each step of the
            // glide.
            towerFixCenter();
            sendUpdateInfo();
        });
}
