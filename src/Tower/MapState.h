#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Tower/FloorInfo.h"
#include "Tower/MapStateDelegate.h"
#include "Tower/TowerGesture.h"
#include "common/EventSubscription.h"
#include "engine/display/Sprite.h"
#include "engine/geom/Point.h"
#include "engine/runtime/Lifetime.h"

namespace engine {
class Image;
class PictureAtlas;
class TouchEvent;
}  // namespace engine
class Fountain;
class TowerFloor;
class TowerMachine;

// The lobby's picture of the player's tower, owned by the lobby (its delegate): the ground with
// the title and the fountain, one floor per unlocked floor of the lobby reply, and the
// construction floor on top. It waits until every machine picture is settled, makes the first
// zoom, keeps only the floors near the screen visible, reports every move to its owner, pans,
// pinches and flings under the finger and hands a tapped machine to the owner.
//
// Coordinates: the map's origin is on the ground line and the tower grows upwards (negative y).
// The map sits in the owner's tower layer in screen points; its pivot and scale move together.
class MapState : public engine::Sprite {
public:
    // W / the map's width, measured by every constructor: the smallest scale.
    static inline float SCALE_MIN = 1.0f;
    // How far a floor's picture reaches down over the one below: the slab at the bottom of the
    // floor pictures rests on the cornice of the floor beneath. The construction floor too.
    static constexpr float TOP_FLOOR_OFFSET = 12.0f;
    static constexpr float FIRST_FLOOR_OFFSET = -115.0f;
    static constexpr float MAX_SCALE = 1.5f;
    static constexpr float MAX_X = 0.0f;
    // The building stands on the middle of the ground, where its carpet leads; the fountain 50
    // units right of the building's middle.
    static constexpr float BUILDING_X = 0.0f;
    static constexpr float FOUNTAIN_RIGHT_OF_MIDDLE = 50.0f;
    static constexpr float FLOOR_OVERLAP = TOP_FLOOR_OFFSET;
    // How far beyond the screen (points, divided by the scale) floors stay visible.
    static constexpr float CULL_MARGIN = 50.0f;
    static constexpr float FOUNTAIN_Y = -80.0f;
    static constexpr double kUnlockSeconds = 0.1;
    static constexpr double kUnlockAfterDeliverySeconds = 2.0;
    static constexpr double kBoundsDelaySeconds = 0.1;
    static constexpr double kBoundsSeconds = 0.25;
    static constexpr double kFlingSeconds = 0.6;
    static constexpr float kFlingDistanceFactor = 20.0f;
    static constexpr double kControlGlideSeconds = 0.75;
    // How far above a floor's top edge a zoom puts the screen's top edge: room for the
    // construction floor and its builder's words over the top floor.
    static constexpr float kViewAboveFloor = 110.0f;
    static constexpr float kViewAboveFloorAfterDelivery = 120.0f;
    static constexpr float kReadyScale = 0.5f;
    static constexpr float kSkyHeightAtReady = 2000.0f;
    // The introduction's ground-floor drop: the view moves on to floor 1 while the fountain rises.
    static constexpr double kIntroViewMovesAfter = 8.0;
    static constexpr double kIntroViewSeconds = 3.0;
    static constexpr float kIntroViewExtra = -70.0f;
    static constexpr float kFountainRise = 50.0f;
    static constexpr double kFountainRiseAfter = 1.0;
    static constexpr double kFountainRiseSeconds = 3.0;

    MapState(std::weak_ptr<MapStateDelegate> owner, const std::vector<FloorInfo>& floors);
    ~MapState() override;
    // The map, hidden until its pictures are settled; a tower without machines is ready on the
    // next frame.
    static std::shared_ptr<MapState> create(std::weak_ptr<MapStateDelegate> owner,
                                            const std::vector<FloorInfo>& floors);

    // The first zoom, once after `towerReady`.
    void initialTowerZoom(double introDuration = 5);
    // Brings the floor of that number into view (a number beyond the list means the ground).
    void zoomToLocation(std::int64_t floorNumber, double duration = 2, float zoom = 1, float extra = 0);
    // Lifts the view into the sky: the tower sinks 1000 units.
    void zoomTowerToSky(double duration = 2, float zoom = 1);
    // The culling pass; the owner runs it on each report whose place changed.
    void updateFloorVisibility();
    // The position report: the touch layer follows the screen top, the owner hears the
    // viewport and the fountain its distance.
    void sendUpdateInfo();
    // Puts the construction floor above the top unlocked floor.
    void repositionTopFloor();

    bool touchLocked() const { return touchLocked_; }
    void setTouchLocked(bool locked);
    void lockTouch() { setTouchLocked(true); }
    void onMapUnlockTouch() { setTouchLocked(false); }
    // The introduction's second drop, on the builder's "Bring it!".
    void introAnimationShowFirstMachineFloor();

    // The map-control answers; each does nothing while touch is locked.
    void mapControlScroll(float amount);
    void mapControlScrollStopped(float speed);
    void mapControlZoom(float amount);
    void mapControlZoomStopped(float amount);

    bool isMapReady() const { return isMapReady_; }
    bool isPlayingGroundFloorAnimations = false;
    int machineImagesToLoad() const { return machineImagesToLoad_; }
    int machineImagesLoaded() const { return machineImagesLoaded_; }
    float paddingAboveBuilding() const { return paddingAboveBuilding_; }

    const std::vector<std::shared_ptr<TowerFloor>>& floors() const { return floors_; }
    // Where the floors' pictures end on the right, in stage points, as the tower stands now.
    float floorsRight() const;
    const std::shared_ptr<TowerFloor>& groundFloor() const { return groundFloor_; }
    const std::shared_ptr<TowerFloor>& constructionFloor() const { return constructionFloor_; }
    const std::shared_ptr<Fountain>& fountain() const { return fountain_; }
    const std::shared_ptr<engine::Sprite>& buildingLayer() const { return buildingLayer_; }
    const std::shared_ptr<engine::Sprite>& mapLayer() const { return mapLayer_; }
    std::shared_ptr<TowerFloor> getFloor(std::int64_t floorNumber) const;
    // The first machine of that id, floors in list order.
    std::shared_ptr<TowerMachine> getMachineById(std::int64_t machineId) const;
    // Where a machine's picture is on the stage now, when it is on a shown floor.
    std::optional<engine::Point> machineCenterOnStage(std::int64_t machineId) const;
    // Where the button a builder on a shown floor offers is on the stage, if one does and the
    // view stands still.
    std::optional<engine::Point> builderButtonCenterOnStage() const;
    // The largest y the map may take.
    float maxVerticalScroll() const;
    // The map's width at scale 1.
    float mapWidth() const { return mapWidth_; }

    void destroy() override;

private:
    void build(const std::vector<FloorInfo>& floors);
    std::shared_ptr<TowerFloor> addFloor(FloorInfo info);
    void positionFloor(TowerFloor& floor) const;
    void addFountain();
    void subscribe();
    void onMachineImageSettled();
    void becomeReady();
    void startIntroduction(double introDuration);
    // The delivery of a floor: the builder's cue below (not in the introduction) and the crane ride.
    void addNewFloor(const std::shared_ptr<TowerFloor>& floor, double delay = 2);
    void introAnimationShowGroundFloor();
    void showFountainRising();
    void unlockLater(double seconds);
    // x -= pivotX·s, y -= pivotY·s, pivot (0, 0): the picture stays where it is.
    void rebasePivot();
    void tweenView(double duration, float scale, float x, float y);
    void killViewTweens();

    void onTouch(engine::TouchEvent& event);
    void pinch(engine::Point a, engine::Point b, engine::Point previousA, engine::Point previousB);
    void towerFixCenter();
    void checkForSlideAnimation();
    void animateToBounds();
    void checkForLocationSelected(engine::Point inMapLayer);
    void locationSelected(const std::shared_ptr<TowerMachine>& machine);
    float stageWidth() const;
    float stageHeight() const;

    std::weak_ptr<MapStateDelegate> owner_;
    std::shared_ptr<engine::PictureAtlas> pictureAtlas_;
    std::shared_ptr<engine::Image> blankTouchLayer_;
    std::shared_ptr<engine::Sprite> mapLayer_;
    std::shared_ptr<engine::Sprite> buildingLayer_;
    std::shared_ptr<engine::Sprite> foregroundLayer_;
    std::shared_ptr<engine::Image> ground_;
    std::vector<std::shared_ptr<TowerFloor>> floors_;
    std::shared_ptr<TowerFloor> groundFloor_;
    std::shared_ptr<TowerFloor> constructionFloor_;
    std::shared_ptr<TowerFloor> welcomeFloor_;
    std::shared_ptr<Fountain> fountain_;
    float mapWidth_ = 0.0f;
    float paddingAboveBuilding_ = 100.0f;

    bool isMapReady_ = false;
    int machineImagesToLoad_ = 0;
    int machineImagesLoaded_ = 0;
    bool hasUnlockedNewFloor_ = false;
    bool newFloorAnimationStarted_ = false;
    bool newFloorAddedOnThisLoad_ = false;
    bool isZooming_ = false;
    std::optional<engine::Point> lastMapPositionChecked_;  // (scale, y) at the last culling pass

    bool touchLocked_ = true;
    TowerGesture gesture_;
    engine::Subscription touchHandler_;
    EventSubscription imageLoaded_;
    EventSubscription unlockTouch_;
    EventSubscription dropGroundFloor_;
    EventSubscription dropFirstFloor_;
    engine::Lifetime unlockCalls_;  // a pending unlock; a new lock cancels it
    engine::Lifetime zoomCalls_;    // a pending zoom; a touch cancels it
    engine::Lifetime calls_;        // everything else the map has scheduled
};
