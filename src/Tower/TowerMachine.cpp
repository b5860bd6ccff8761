/*
 * Shows a machine as a framed picture with three stars above it, starting with a placeholder and
 * swapping in the machine's own picture when it arrives. The constructor builds the layers, create
 * then asks for the picture, and the answer comes back through showPicture. The layer pointers may
 * be dropped before that, so late answers are checked against them. destroy cancels a request that
 * is still open.
 */
#include "Tower/TowerMachine.h"

#include "Assets.h"
#include "Tower/TowerMachinePicture.h"
#include "common/GameServices.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/display/Image.h"
#include "engine/textures/PictureAtlas.h"

namespace {

std::shared_ptr<engine::Image> centredPicture(const char* name) {
    auto image = engine::Image::create(Assets::GetTexture(name));
    image->setPivot(image->width() / 2.0f, image->height() / 2.0f);
    return image;
}

}  // namespace

TowerMachine::TowerMachine(const MachineInfo& machine, std::int64_t floorNumber,
                           std::shared_ptr<engine::PictureAtlas> atlas)
    : machineInfo_(machine), floorNumber_(floorNumber), atlas_(std::move(atlas)) {
    machineLayer_ = engine::Sprite::create();
    addChild(machineLayer_);
    lobbyImageLayer_ = engine::Sprite::create();
    lobbyImageLayer_->setScale(kPictureLayerScale);
    machineLayer_->addChild(lobbyImageLayer_);

    // The frame lies over the picture: its window shows the machine through it.
    frame_ = engine::Image::create(
        Assets::GetTexture(machine.starCount == 3 ? "machine_icon_bg_mask" : "machine_icon_bg_silver"));
    // The pivot at the bottom centre makes the frame stand on its y.
    frame_->setPivot(frame_->width() / 2.0f, frame_->height());
    frame_->setY(kFrameY);
    frame_->setScale(kFrameScale);
    machineLayer_->addChild(frame_);

    machineImage_ = centredPicture("lobby_holder");
    machineImage_->setY(kPictureY);
    lobbyImageLayer_->addChild(machineImage_);

    addStars(machineImage_->width(), frame_->height());
}

TowerMachine::~TowerMachine() = default;

std::shared_ptr<TowerMachine> TowerMachine::create(const MachineInfo& machine, std::int64_t floorNumber,
                                                   std::shared_ptr<engine::PictureAtlas> atlas) {
    auto made = std::make_shared<TowerMachine>(machine, floorNumber, std::move(atlas));
    // The request needs weak_from_this, which is still empty inside the constructor; made there,
    // its owner would count as expired and the answer would be dropped.
    made->requestPicture();
    return made;
}

// The stars stay outside the machine layer: they remain on the tower when the picture flies off
// and a tap on them picks nothing.
void TowerMachine::addStars(float placeholderWidth, float frameHeight) {
    struct Star {
        bool earned;
        float x;
        float drop;
        float tilt;
    };
    // From left to right these are stars 2, 1 and 3. For a placeholder 90 wide and a frameHeight
    // of 100 they stand at x -30, 0 and 30, the middle one at y -130 and the outer two at -122.
    const Star stars[] = {{machineInfo_.hasStar2, -placeholderWidth / 3.0f, 8.0f, -kStarTilt},
                          {machineInfo_.hasStar1, 0.0f, 0.0f, 0.0f},
                          {machineInfo_.hasStar3, placeholderWidth / 3.0f, 8.0f, kStarTilt}};
    for (const Star& star : stars) {
        auto image = centredPicture(star.earned ? "star_full" : "star_empty");
        image->setScale(kStarScale);
        image->setPosition(star.x, -frameHeight - 30.0f + star.drop);
        image->setRotation(star.tilt);
        addChild(image);
    }
}

void TowerMachine::requestPicture() {
    const engine::OwnerToken owner = weak_from_this();
    picture_ = std::make_unique<TowerMachinePicture>(
        machineInfo_, [this, owner](std::shared_ptr<engine::Texture> picture) {
            // This test comes before any use of the captured this, which may be gone by now.
            if (owner.expired()) {
                return;
            }
            if (picture) {
                showPicture(picture);
            }
            // The loader that called is still at work: it goes, with its copy of the picture, next frame.
            GameServices::juggler().delayedCall(owner, 0.0, [this] { picture_.reset(); });
            // A failure is settled too: the stand-in stays, and the map must not wait for ever.
            QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::TOWER_MACHINE_IMAGE_LOADED);
        });
}

void TowerMachine::showPicture(const std::shared_ptr<engine::Texture>& picture) {
    // After popMachinePreview there is no layer left to put a picture in, so a late one is
    // ignored.
    if (!lobbyImageLayer_) {
        return;
    }
    const float y = machineImage_ ? machineImage_->y() : kPictureY;
    if (machineImage_) {
        machineImage_->removeFromParent(true);
    }
    machineImage_ = engine::Image::create(atlas_ ? atlas_->add(picture) : picture);
    machineImage_->setPivot(machineImage_->width() / 2.0f, machineImage_->height() / 2.0f);
    machineImage_->setY(y);
    lobbyImageLayer_->addChild(machineImage_);
    showsOwnPicture_ = true;
}

// Only lets go of the pointers and takes nothing off the display. Afterwards destroy no longer
// removes the layer either.
void TowerMachine::popMachinePreview() {
    lobbyImageLayer_.reset();
    machineLayer_.reset();
    frame_.reset();
    machineImage_.reset();
}

void TowerMachine::destroy() {
    if (picture_) {
        picture_->cancel();
        picture_.reset();
    }
    // Has to run before popMachinePreview, which clears the pointer it needs.
    if (machineLayer_) {
        machineLayer_->removeFromParent(true);
    }
    popMachinePreview();
    engine::Sprite::destroy();
}
