/*
 * Builds one floor of the tower and runs its moving parts: the machine row, the hint arrow, the
 * star requirement and the builder. The constructor picks the picture and fills numbered floors,
 * while later calls add the requirement, the builder or the hoists. The builder is replaced
 * through placeBuilder and let go through removeBuilder, and he can call back into
 * callNewFloorAnimation, which leads on to highlightStarComplete and removeStarRequirement.
 * Looping tweens and delayed calls run on the shared juggler, so destroy has to stop them before
 * the pointers are dropped.
 */
#include "Tower/TowerFloor.h"

#include <cmath>
#include <numbers>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "Lobby/BeginningAnimationSteps.h"
#include "SoundPlayer.h"
#include "Tower/ConstructionMan.h"
#include "Tower/FloorHoists.h"
#include "Tower/LandingDust.h"
#include "Tower/TowerMachine.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "engine/display/Image.h"
#include "engine/text/TextField.h"

namespace {

// The pivot in the middle makes setPosition place the centre and lets the picture turn and scale
// about it.
std::shared_ptr<engine::Image> centredImage(const char* name) {
    auto image = engine::Image::create(Assets::GetTexture(name));
    image->setPivot(image->width() / 2.0f, image->height() / 2.0f);
    return image;
}

// A random whole number from min to max (both ends included) divided by ten.
double tenths(int min, int max) {
    return GameHelpers::RandomBetween(min, max) / 10.0;
}

}  // namespace

TowerFloor::TowerFloor(FloorInfo floorInfo, std::shared_ptr<engine::PictureAtlas> pictureAtlas)
    : floorInfo_(std::move(floorInfo)) {
    setScale(kFloorScale);
    const std::int64_t number = floorNumber();
    // TOP_FLOOR is -1 and would also pass the ground floor test below, so it has to be tested
    // first.
    if (number == TOP_FLOOR) {
        setFloorPicture("floor_construction", true);
        return;
    }
    if (number <= GROUND_FLOOR) {
        setFloorPicture("floor_0", false);
        return;
    }
    // The pictures repeat: floor 16 looks like floor 1.
    const std::int64_t picture = (number - 1) % FLOOR_IMAGE_COUNT + 1;
    setFloorPicture(("floor_" + std::to_string(picture)).c_str(), false);
    addMachines(pictureAtlas);
    addLabel();
}

std::shared_ptr<TowerFloor> TowerFloor::create(FloorInfo floorInfo,
                                               std::shared_ptr<engine::PictureAtlas> pictureAtlas) {
    // The floor must be held by a shared_ptr, because its callbacks and builders use
    // weak_from_this and shared_from_this.
    return std::make_shared<TowerFloor>(std::move(floorInfo), std::move(pictureAtlas));
}

// Defined here, where FloorHoists is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
TowerFloor::~TowerFloor() = default;

// A picture 200 units high gives 120 at the scale of 0.6. With no picture, as after destroy, the
// height is 0.
float TowerFloor::floorHeight() const {
    return floorImage_ ? floorImage_->height() * scaleY() : 0.0f;
}

// Only the pointer is replaced: an earlier picture stays among the children unless the caller
// removes it first, as showWelcomeConstruction does.
void TowerFloor::setFloorPicture(const char* name, bool touchable) {
    floorImage_ = engine::Image::create(Assets::GetTexture(name));
    floorImage_->setTouchable(touchable);
    addChild(floorImage_);
}

void TowerFloor::addLabel() {
    auto label = engine::TextField::create(100, 30, "Floor: " + std::to_string(floorNumber()),
                                           std::string(GameConstants::FONT_CANDAL_TINY), 12, 0x464646);
    label->setHorizontalAlign(engine::HorizontalAlign::Left);
    label->setTouchable(false);
    // On the cornice at the top left, over the first frame's corner, where the machines leave it seen.
    label->setPosition(kLabelX, kLabelY);
    addChild(label);
}

void TowerFloor::addMachines(const std::shared_ptr<engine::PictureAtlas>& pictureAtlas) {
    if (!floorInfo_.machines()) {
        return;
    }
    const float pictureHeight = floorImage_->height();
    // The hint is for floor 1 alone, and there only at experience level 1 or while there is no
    // player id.
    const bool showsArrow = floorNumber() == 1 && (UserInfo::getInstance().experienceLevel == 1 ||
                                                   !UserInfo::getInstance().hasPlayerId());
    int index = 0;
    for (const MachineInfo& machine : *floorInfo_.machines()) {
        auto tower = TowerMachine::create(machine, floorNumber(), pictureAtlas);
        // Only the y lasts, 10 units above the picture's bottom edge. The loop below replaces each
        // x once the number of machines is known.
        tower->setPosition(static_cast<float>(index) * 140.0f + 85.0f, pictureHeight - 10.0f);
        addChild(tower);
        machines_.push_back(tower);
        ++index;
    }
    // The row is centred 4 units right of the picture's middle.
    const auto count = static_cast<float>(machines_.size());
    // Three machines use 120 and stand at -120, 0 and 120 from the row's centre; two use 150 and
    // stand at -75 and 75.
    const float spacing = machines_.size() % 2 == 0 ? kMachineSpacingEven : kMachineSpacingOdd;
    for (std::size_t i = 0; i < machines_.size(); ++i) {
        const float x =
            (static_cast<float>(i) + 0.5f - count / 2.0f) * spacing + floorImage_->width() / 2.0f + 4.0f;
        machines_[i]->setX(x);
    }
    if (showsArrow && !machines_.empty()) {
        addArrowBeside(*machines_.back());
    }
}

// Above the last machine's right shoulder, pointing down at it, on the floor's own picture.
void TowerFloor::addArrowBeside(const TowerMachine& machine) {
    arrow_ = centredImage("arrow");
    arrow_->setScale(0.9f);
    const engine::Point at{machine.x() + kArrowRightOfMachine, machine.y() - kArrowAboveMachine};
    // Measured in this floor's own coordinates, the same space as the arrow's position, so the
    // angle between the two points is meaningful.
    const engine::Rectangle target = machine.getBounds(this);
    arrow_->setRotation(GameDisplayHelpers::degreesToward(
        at, {target.x + target.width / 2.0f, target.y + target.height / 2.0f}));
    arrow_->setPosition(at.x, at.y);
    arrow_->setTouchable(false);
    // Without a player id the arrow is built hidden, and landPoofs shows it when the floor lands.
    arrow_->setVisible(UserInfo::getInstance().hasPlayerId());
    addChild(arrow_);
    // This swing has no end of its own; destroy removes it.
    GameServices::juggler()
        .tween(arrow_, kArrowSwingSeconds)
        .moveBy(40, -20)
        .scaleXTo(0.8f)
        .reverse()
        .repeat(engine::Tween::forever);
}

void TowerFloor::displayComingSoon() {
    floorImage_->setVisible(false);
    // A builder who is already standing here is kept as he is.
    if (!constructionMan_) {
        auto builder = ConstructionMan::create("man_waiting");
        placeBuilder(builder, {50, 85});
        builder->comingSoon();
    }
}

void TowerFloor::displayStarsRequiredHint(bool hasUnlockedNewFloor) {
    if (floorInfo_.starsRequiredToUnlock() == NO_REQUIREMENT) {
        return;
    }
    // The first call builds the star, and later ones only refresh its number.
    // removeStarRequirement clears the flag, so the next call after it builds afresh.
    if (!hasRenderedStars_) {
        buildStarRequirement();
    } else if (txtCount_) {
        txtCount_->setText(GameHelpers::AddCommas(floorInfo_.starsRequiredToUnlock()));
    }
    if (hasUnlockedNewFloor) {
        removeBuilder();
    } else if (!constructionMan_) {
        auto builder = ConstructionMan::create();
        builder->towerFloorStarsRequired = floorInfo_.starsRequiredToUnlock();
        builder->normalState();
        placeBuilder(builder, builder->recommendedPoint);
    }
}

// Star and number share starLayer_, so one tween bobs both. The flag for spawning must be set
// before the sparkles are requested at the end, or spawnStar would turn them away.
void TowerFloor::buildStarRequirement() {
    hasRenderedStars_ = true;
    shouldSpawnStars_ = true;
    // removeStarRequirement leaves the layer in place, so an old one can still be here, with
    // sparkles in it.
    if (starLayer_) {
        GameServices::juggler().removeTweens(starLayer_);
        starLayer_->removeFromParent(true);
    }
    starLayer_ = engine::Sprite::create();
    addChild(starLayer_);

    starImage_ = engine::Image::create(Assets::GetTexture("star_large"));
    // Moving the pivot 5 units below the middle lifts the picture by 3.5 units at scale 0.7,
    // relative to the number set at the same height.
    starImage_->setPivot(starImage_->width() / 2.0f, starImage_->height() / 2.0f + 5.0f);
    starImage_->setScale(0.7f);
    // In the upper half of the scaffold, so the label below it stays on this floor.
    starImage_->setPosition(floorImage_->width() / 2.0f, floorImage_->height() / 2.0f - kStarRiseAboveMiddle);
    starLayer_->addChild(starImage_);

    const std::string font(GameConstants::FONT_CANDAL_SHADOW_STROKE_NORMAL);
    txtCount_ = engine::TextField::create(50, 50, GameHelpers::AddCommas(floorInfo_.starsRequiredToUnlock()),
                                          font, 30, GameConstants::COLOR_PLATINUM);
    txtCount_->setAutoScale(true);
    txtCount_->setPivot(25, 25);
    txtCount_->setPosition(starImage_->x() + 1.0f, starImage_->y());
    starLayer_->addChild(txtCount_);

    // The label stays still while the star bobs.
    txtLabel_ = engine::TextField::create(120, 50, "Next Floor", font, 20, GameConstants::COLOR_PLATINUM);
    txtLabel_->setPivot(60, 25);
    txtLabel_->setPosition(txtCount_->x(), starImage_->y() + 40.0f);
    addChild(txtLabel_);

    GameServices::juggler()
        .tween(starLayer_, kStarBobSeconds, engine::Ease::linear)
        .yTo(10)
        .reverse()
        .repeat(engine::Tween::forever);
    // Each sparkle starts its successor when it has faded, so these ten calls keep ten in play.
    // The delays of 0.1 to 1.2 seconds keep them from starting in step.
    for (int i = 0; i < kSparkleCount; ++i) {
        spawnStar(tenths(1, 12));
    }
}

// Shows the requirement without scaffold or builder. It builds nothing: without a star layer from
// displayStarsRequiredHint it only hides those two.
void TowerFloor::onlyDisplayStarRequirement() {
    if (floorInfo_.starsRequiredToUnlock() == NO_REQUIREMENT) {
        return;
    }
    floorImage_->setVisible(false);
    if (constructionMan_) {
        constructionMan_->setVisible(false);
    }
    if (!starLayer_) {
        return;
    }
    if (txtCount_) {
        txtCount_->setText(GameHelpers::AddCommas(floorInfo_.starsRequiredToUnlock()));
    }
    // The label is a child of the floor and not of the star layer, so it needs its own fade. The
    // casts give the list a single element type.
    for (const auto& shown : {std::static_pointer_cast<engine::DisplayObject>(starLayer_),
                              std::static_pointer_cast<engine::DisplayObject>(txtLabel_)}) {
        if (shown) {
            shown->setAlpha(0);
            GameServices::juggler().tween(shown, kStarFadeInSeconds).fadeTo(1);
        }
    }
}

// Sends one small star from the large one in a random direction and calls itself again when it has
// faded. The chain ends at the first test, once spawning is switched off or the star is gone.
void TowerFloor::spawnStar(double delay, double speedMultiple) {
    if (!shouldSpawnStars_ || !starLayer_ || !starImage_) {
        return;
    }
    auto sparkle = centredImage("star_large");
    sparkle->setTouchable(false);
    sparkle->setPosition(starImage_->x(), starImage_->y());
    // Index 0 puts the sparkle behind the large star and its number.
    starLayer_->addChildAt(sparkle, 0);

    const double duration = tenths(12, 24);
    sparkle->setScale(starImage_->scaleX() * static_cast<float>(tenths(1, 3)));
    const auto turn = static_cast<float>(GameHelpers::RandomBetween(-90, 90));
    // A direction of 90 degrees and a length of 60 give a move of (0, 60), straight down.
    const double direction = GameHelpers::RandomBetween(1, 360) * std::numbers::pi / 180.0;
    const auto length = static_cast<float>(60.0 * speedMultiple);
    auto& juggler = GameServices::juggler();
    juggler.tween(sparkle, duration)
        .delay(delay)
        .moveBy(length * static_cast<float>(std::cos(direction)),
                length * static_cast<float>(std::sin(direction)))
        .rotateTo(turn);
    const engine::OwnerToken owner = weak_from_this();
    const std::weak_ptr<engine::Image> faded = sparkle;
    // The fade fills the second half of the flight: with a duration of 2 and a delay of 0.5 it
    // runs from 1.5 to 2.5, ending together with the move.
    juggler.tween(sparkle, duration / 2.0)
        .delay(delay + duration / 2.0)
        .fadeTo(0)
        .onComplete(owner, [this, faded] {
            // The sparkle is held weakly, so the callback itself does not keep it alive.
            if (const auto gone = faded.lock()) {
                gone->removeFromParent(true);
            }
            // The successor uses the default delay and speed, so a fast burst is fast for one
            // flight only.
            spawnStar();
        });
}

void TowerFloor::showWelcomeConstruction() {
    if (floorImage_) {
        floorImage_->removeFromParent(true);
    }
    setFloorPicture("floor_construction", true);
    // Hidden but kept, because buildStarRequirement measures this picture to place the star.
    floorImage_->setVisible(false);
    removeBuilder();
    auto builder = ConstructionMan::create("man_plans_rolled");
    builder->welcomeMessage();
    placeBuilder(builder, {291, 70});
}

// The FloorInfo is rebuilt with the new number and its other values carried over. A number already
// on display changes at the next call that shows the requirement.
void TowerFloor::setStarsRequired(int stars) {
    floorInfo_ = FloorInfo(floorNumber(), floorInfo_.machines(), floorInfo_.isLocked(), stars);
}

void TowerFloor::addHoists() {
    // FloorHoists works on this floor by reference, so it must not outlive it; destroy drops it
    // before the floor's parts are released.
    hoists_ = std::make_unique<FloorHoists>(*this);
    placeBuilder(ConstructionMan::create("man_holding"), {247, -130});
}

// The riding builder's line depends on how far the introduction has come.
void TowerFloor::removeHoists() {
    if (!hoists_ || !hoists_->hasHooks()) {
        return;
    }
    if (constructionMan_) {
        if (BeginningAnimationSteps::isAt(BeginningAnimationSteps::DROPPED_BASE)) {
            constructionMan_->baseDropped();
        } else if (BeginningAnimationSteps::isAt(BeginningAnimationSteps::DROPPED_FIRST_FLOOR)) {
            constructionMan_->firstFloorDropped();
        } else {
            constructionMan_->newFloorInCheer();
        }
        // The builder has a way back into this floor, so the pointer is tested afresh after his
        // cue has run.
        if (constructionMan_) {
            constructionMan_->setPosition(231, -130);
        }
    }
    // The hoists object is kept after lift-off, until destroy or the next addHoists.
    hoists_->liftOff();
}

void TowerFloor::landPoofs() {
    if (!floorImage_) {
        return;
    }
    if (arrow_) {
        arrow_->setVisible(true);
    }
    LandingDust::raise(*this, *floorImage_);
}

// Starts two timed chains. With the default delay of 2, the star begins to spin at 0.8 seconds and
// is gone at 3.8, while the builder's run is given 4.5.
void TowerFloor::callNewFloorAnimation(double delay) {
    if (constructionMan_) {
        constructionMan_->setImage("man_thumbs_up");
    } else {
        placeBuilder(ConstructionMan::create("man_thumbs_up"), {270, 92});
    }
    GameServices::juggler().delayedCall(weak_from_this(), kStarCompleteAfter,
                                        [this] { highlightStarComplete(); });
    const std::weak_ptr<ConstructionMan> leaving = constructionMan_;
    constructionMan_->runOffScene(delay + 2.5, weak_from_this(), [this, leaving] {
        // Another builder may have taken his place by the time he is off the scene; the comparison
        // keeps this callback from removing the newcomer.
        if (const auto man = leaving.lock(); man && man == constructionMan_) {
            removeBuilder();
        }
    });
}

void TowerFloor::highlightStarComplete() {
    if (floorInfo_.starsRequiredToUnlock() == NO_REQUIREMENT || !starLayer_ || !starImage_) {
        return;
    }
    auto& juggler = GameServices::juggler();
    // The endless bob also drives the layer's y and would compete with the rise started below.
    juggler.removeTweens(starLayer_);
    SoundPlayer::playEffect("star_spin");
    juggler.tween(starLayer_, kStarSpinSeconds, engine::Ease::linear).yTo(kStarRiseTo);
    juggler.tween(starImage_, kStarSpinSeconds, engine::Ease::expoIn)
        .rotateBy(kStarSpinDegrees)
        .onComplete(weak_from_this(), [this, spun = starImage_] {
            // A requirement built during the spin has a different star and must survive this
            // callback. Capturing the old star keeps it alive, so its address cannot be reused and
            // the comparison holds.
            if (spun == starImage_) {
                removeStarRequirement();
            }
        });
    // Starts at 2.75 seconds, so the star reaches nothing just as the spin ends at 3.
    juggler.tween(starImage_, kStarShrinkSeconds).delay(kStarSpinSeconds - kStarShrinkSeconds).scaleTo(0);
    // The burst is spread over delays of 0.1 to 2.8 seconds, and each of its stars flies 120 units
    // instead of 60.
    for (int i = 0; i < kStarBurstCount; ++i) {
        spawnStar(tenths(1, 28), 2);
    }
}

// For good: a later requirement builds its own.
void TowerFloor::removeStarRequirement() {
    // Sparkles in flight finish their fade in the layer, which stays, but none of them starts
    // another.
    shouldSpawnStars_ = false;
    hasRenderedStars_ = false;
    for (const auto& shown : {std::static_pointer_cast<engine::DisplayObject>(starImage_),
                              std::static_pointer_cast<engine::DisplayObject>(txtCount_),
                              std::static_pointer_cast<engine::DisplayObject>(txtLabel_)}) {
        if (shown) {
            GameServices::juggler().removeTweens(shown);
            shown->removeFromParent(true);
        }
    }
    starImage_.reset();
    txtCount_.reset();
    txtLabel_.reset();
}

// Takes a new builder, never the one already standing here, since that one is destroyed first. The
// floor must already be held by a shared_ptr, so the constructor cannot call this.
void TowerFloor::placeBuilder(std::shared_ptr<ConstructionMan> builder, engine::Point at) {
    removeBuilder();
    constructionMan_ = std::move(builder);
    constructionMan_->towerFloor = std::static_pointer_cast<engine::Sprite>(shared_from_this());
    // The floor owns the builder and the builder owns this callback; a strong pointer in it would
    // close a cycle and keep both alive.
    const std::weak_ptr<TowerFloor> floor = std::static_pointer_cast<TowerFloor>(shared_from_this());
    constructionMan_->leaveFloor = [floor](double delay) {
        if (const auto standing = floor.lock()) {
            standing->callNewFloorAnimation(delay);
        }
    };
    constructionMan_->setPosition(at.x, at.y);
    addChild(constructionMan_);
}

void TowerFloor::removeBuilder() {
    if (constructionMan_) {
        constructionMan_->removeFromParent();
        constructionMan_->destroy();
        constructionMan_.reset();
    }
}

// Stops the motion first, then releases the parts, and calls the base class last. Clearing the
// flag at the start keeps a sparkle that ends meanwhile from starting another.
void TowerFloor::destroy() {
    shouldSpawnStars_ = false;
    auto& juggler = GameServices::juggler();
    if (arrow_) {
        juggler.removeTweens(arrow_);
        arrow_->removeFromParent(true);
    }
    if (starLayer_) {
        // Sparkles, star and number have tweens of their own, which stopping the layer's tweens
        // does not cover.
        for (const auto& child : starLayer_->children()) {
            juggler.removeTweens(child);
        }
        juggler.removeTweens(starLayer_);
        starLayer_->removeFromParent(true);
    }
    if (txtLabel_) {
        juggler.removeTweens(txtLabel_);
    }
    floorInfo_.destroy();
    hoists_.reset();
    for (const auto& machine : machines_) {
        machine->removeFromParent();
        machine->destroy();
    }
    machines_.clear();
    removeBuilder();
    // Drops what is still scheduled in this floor's name, such as the delayed star spin, whose
    // callback holds a plain this.
    juggler.removeAllOf(weak_from_this());
    arrow_.reset();
    starLayer_.reset();
    starImage_.reset();
    txtCount_.reset();
    txtLabel_.reset();
    floorImage_.reset();
    engine::Sprite::destroy();
}
