/*
 * Scatters small clouds along the lower edge of a floor picture, one group at the left end
 * drifting left and one at the right end drifting right. Height, drift and duration are random for
 * each puff, so a group doesn't move as one.
 */
#include "Tower/LandingDust.h"

#include "Assets.h"
#include "GameHelpers.h"
#include "common/GameServices.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

namespace {

constexpr float kLeftX = 15.0f;
constexpr float kRightInset = 77.0f;

}  // namespace

void LandingDust::raise(engine::Sprite& floor, const engine::Image& floorPicture) {
    for (int i = 0; i < kPuffsPerSide; ++i) {
        puff(floor, kLeftX, floorPicture.height(), -1.0f);
    }
    for (int i = 0; i < kPuffsPerSide; ++i) {
        puff(floor, floorPicture.width() - kRightInset, floorPicture.height(), 1.0f);
    }
}

void LandingDust::puff(engine::Sprite& floor, float x, float bottom, float direction) {
    auto cloud = engine::Image::create(Assets::GetTexture("cloud_5"));
    cloud->setTouchable(false);
    cloud->setScale(kPuffScale);
    cloud->setPosition(x, bottom - static_cast<float>(GameHelpers::RandomBetween(12, 40)));
    floor.addChildAt(cloud, 0);
    const double seconds = GameHelpers::RandomBetween(30, 80) / 100.0;
    // The callback holds the puff weakly, so it doesn't keep the picture alive and does nothing
    // for one that has already gone.
    const std::weak_ptr<engine::Image> gone = cloud;
    GameServices::juggler()
        .tween(cloud, seconds)
        .xBy(direction * static_cast<float>(GameHelpers::RandomBetween(80, 140)))
        .fadeTo(0)
        .onComplete(cloud, [gone] {
            if (const auto faded = gone.lock()) {
                faded->removeFromParent(true);
            }
        });
}
