#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Tower/FloorInfo.h"
#include "engine/display/Sprite.h"

namespace engine {
class Image;
class PictureAtlas;
class TextField;
}  // namespace engine
class ConstructionMan;
class FloorHoists;
class TowerMachine;

// One floor of the tower, owned by the map's building layer: its floor picture with its number
// and its machines, or one of the tower's own floors: the ground floor, and the construction
// floor on top that tells the stars the next floor needs or that one is coming soon. A floor
// being delivered wears the crane's hoists and a riding builder; the floor it leaves from sends
// its own builder off and spins the met requirement away.
class TowerFloor : public engine::Sprite {
public:
    static constexpr int FLOOR_IMAGE_COUNT = 15;
    static constexpr std::int64_t GROUND_FLOOR = 0;
    static constexpr std::int64_t TOP_FLOOR = -1;
    // The none-value of a star requirement.
    static constexpr int NO_REQUIREMENT = 2147483647;

    static constexpr float kFloorScale = 0.6f;
    static constexpr float kMachineSpacingEven = 150.0f;
    static constexpr float kMachineSpacingOdd = 120.0f;
    static constexpr double kArrowSwingSeconds = 0.8;
    static constexpr float kArrowRightOfMachine = 70.0f;
    static constexpr float kArrowAboveMachine = 100.0f;
    static constexpr double kStarBobSeconds = 3.0;
    static constexpr double kStarFadeInSeconds = 2.0;
    static constexpr int kSparkleCount = 10;
    static constexpr float kStarRiseAboveMiddle = 20.0f;
    static constexpr float kLabelX = 14.0f;
    static constexpr float kLabelY = -4.0f;
    static constexpr double kStarCompleteAfter = 0.8;
    static constexpr double kStarSpinSeconds = 3.0;
    static constexpr double kStarShrinkSeconds = 0.25;
    static constexpr float kStarSpinDegrees = 2000.0f;
    static constexpr float kStarRiseTo = -40.0f;
    static constexpr int kStarBurstCount = 100;

    // The machines' pictures go into `pictureAtlas` when there is one.
    explicit TowerFloor(FloorInfo floorInfo, std::shared_ptr<engine::PictureAtlas> pictureAtlas = nullptr);
    static std::shared_ptr<TowerFloor> create(FloorInfo floorInfo,
                                              std::shared_ptr<engine::PictureAtlas> pictureAtlas = nullptr);
    ~TowerFloor() override;

    std::int64_t floorNumber() const { return floorInfo_.floorNumber(); }
    const std::vector<std::shared_ptr<TowerMachine>>& machines() const { return machines_; }
    const FloorInfo& floorInfo() const { return floorInfo_; }
    // The floor picture's height in the building layer's units.
    float floorHeight() const;
    const std::shared_ptr<engine::Image>& floorImage() const { return floorImage_; }
    const std::shared_ptr<ConstructionMan>& constructionMan() const { return constructionMan_; }
    const std::shared_ptr<engine::Image>& arrow() const { return arrow_; }
    const std::shared_ptr<engine::Sprite>& starLayer() const { return starLayer_; }
    const std::shared_ptr<engine::TextField>& starCountText() const { return txtCount_; }
    const std::shared_ptr<engine::TextField>& starLabel() const { return txtLabel_; }

    void displayComingSoon();
    void displayStarsRequiredHint(bool hasUnlockedNewFloor = false);
    void onlyDisplayStarRequirement();
    void spawnStar(double delay = 0, double speedMultiple = 1);
    void showWelcomeConstruction();
    // The construction floor asks for the next floor's stars from now on.
    void setStarsRequired(int stars);

    // The delivery's pieces on the floor being delivered.
    void addHoists();
    void removeHoists();
    void landPoofs();
    const FloorHoists* hoists() const { return hoists_.get(); }
    // The builder's cue on the floor a delivery starts from: thumbs up, the met requirement spins
    // away, then megaphone and off he runs.
    void callNewFloorAnimation(double delay = 2);
    void highlightStarComplete();

    void destroy() override;

private:
    void setFloorPicture(const char* name, bool touchable);
    void addLabel();
    void addMachines(const std::shared_ptr<engine::PictureAtlas>& pictureAtlas);
    void addArrowBeside(const TowerMachine& machine);
    void buildStarRequirement();
    void placeBuilder(std::shared_ptr<ConstructionMan> builder, engine::Point at);
    void removeBuilder();
    void removeStarRequirement();

    FloorInfo floorInfo_;
    std::shared_ptr<engine::Image> floorImage_;
    std::vector<std::shared_ptr<TowerMachine>> machines_;
    std::shared_ptr<ConstructionMan> constructionMan_;
    std::shared_ptr<engine::Image> arrow_;
    std::shared_ptr<engine::Sprite> starLayer_;
    std::shared_ptr<engine::Image> starImage_;
    std::shared_ptr<engine::TextField> txtCount_;
    std::shared_ptr<engine::TextField> txtLabel_;
    bool hasRenderedStars_ = false;
    bool shouldSpawnStars_ = true;
    std::unique_ptr<FloorHoists> hoists_;
};
