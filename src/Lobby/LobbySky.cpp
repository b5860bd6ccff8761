/*
 * Builds three layers behind the lobby, back to front: stacked sky pictures, one mountain picture
 * and a set of drifting clouds. The constructor fills each layer before inserting it, and the
 * clouds begin moving while their layer is still transparent; fadeInClouds only raises that
 * layer's alpha. Each finished drift calls moveCloud again, so the motion goes on until destroy.
 * followMap shifts and scales the mountains and clouds by fractions of the map's movement and
 * leaves the sky column where it was built. The lifetime token ties the clouds' callbacks to this
 * object.
 */
#include "Lobby/LobbySky.h"

#include <algorithm>
#include <string>

#include "Assets.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "common/GameServices.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/textures/Texture.h"

namespace {

// Each sky picture overlaps the one below it by this much, so no seam shows between them.
constexpr float kSkyOverlap = 2.0f;
// The sky column must reach at least this far above the map's own height.
constexpr float kSkyHeadroom = 200.0f;
// Parked below the screen until the map first reports where it is.
constexpr float kMountainsParkedY = 3000.0f;
constexpr float kCloudMargin = 50.0f;
constexpr float kCloudSpacing = 30.0f;
constexpr float kFirstCloudY = -100.0f;
constexpr int kCloudPictures = 7;

std::shared_ptr<engine::Sprite> untouchableLayer() {
    auto layer = engine::Sprite::create();
    layer->setTouchable(false);
    return layer;
}

// A picture narrower than the screen is stretched to its width.
void coverScreenWidth(engine::Image& picture) {
    const float screenWidth = GameDisplayHelpers::ScreenSize().width;
    if (picture.width() < screenWidth) {
        picture.setWidth(screenWidth);
    }
}

}  // namespace

LobbySky::LobbySky(engine::DisplayObjectContainer& lobby, float mapHeight)
    : skyLayer_(untouchableLayer()), mountainLayer_(untouchableLayer()), skyObjectLayer_(untouchableLayer()) {
    // The layers already exist here, made by the initialiser list. The insertion order matters
    // too: indexes 0, 1 and 2 push whatever the lobby already holds in front of the clouds.
    buildSky(mapHeight);
    buildMountains();
    buildClouds();
    lobby.addChildAt(skyLayer_, 0);
    lobby.addChildAt(mountainLayer_, 1);
    lobby.addChildAt(skyObjectLayer_, 2);
}

LobbySky::~LobbySky() {
    destroy();
}

void LobbySky::buildSky(float mapHeight) {
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    const auto texture = Assets::GetTexture("sky");
    // A missing or sliver-thin picture could never fill the column.
    while (texture && texture->height() > kSkyOverlap && skyLayer_->height() < mapHeight + kSkyHeadroom) {
        // For pictures 1000 high the tops land at -1000, -1998 and -2996. A map 2500 high needs
        // 2700, so the third picture ends the loop.
        auto picture = engine::Image::create(texture);
        const float height = picture->height();
        const auto placed = static_cast<float>(skyLayer_->numChildren());
        coverScreenWidth(*picture);
        // The pivot is in unscaled units, so the stretch is divided out: an 800 wide picture
        // stretched to 1000 has scaleX 1.25 and pivot 400.
        picture->setPivotX(picture->width() / picture->scaleX() / 2.0f);
        picture->setY(-(height - kSkyOverlap) * placed - height);
        skyLayer_->addChild(picture);
    }
    skyLayer_->setPosition(screen.width / 2.0f, screen.height);
}

void LobbySky::buildMountains() {
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    if (const auto texture = Assets::GetTexture("mountain_range")) {
        auto mountains = engine::Image::create(texture);
        // Taken before the stretch, while the width is still the unscaled one the pivot needs. The
        // pivot is the middle of the bottom edge.
        mountains->setPivotX(mountains->width() / 2.0f);
        mountains->setPivotY(mountains->height());
        coverScreenWidth(*mountains);
        mountainLayer_->addChild(mountains);
    }
    mountainLayer_->setPosition(screen.width / 2.0f, kMountainsParkedY);
}

void LobbySky::buildClouds() {
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    skyObjectLayer_->setAlpha(0.0f);
    skyObjectLayer_->setPosition(screen.width / 2.0f, screen.height / 2.0f);
    for (int i = 0; i < kCloudCount; ++i) {
        const int picture = GameHelpers::RandomBetween(0, kCloudPictures - 1);
        auto cloud = engine::Image::create(Assets::GetTexture("cloud_" + std::to_string(picture)));
        GameDisplayHelpers::SetPivotPointToCenter(*cloud);
        // Coordinates are relative to the screen's centre. moveCloud replaces the x at once, but
        // the y stays for good: -100 for the first cloud, -130 for the second, -1570 for the
        // fiftieth.
        cloud->setPosition(-(screen.width / 2.0f) - kCloudMargin,
                           kFirstCloudY - kCloudSpacing * static_cast<float>(i));
        skyObjectLayer_->addChild(cloud);
        clouds_.push_back(cloud);
        moveCloud(cloud, true);
    }
}

// Sends a cloud from one side to the other with a new random scale, side and duration, then does
// so again on arrival. On a screen 1000 wide it travels between -550 and 550.
void LobbySky::moveCloud(const std::shared_ptr<engine::Image>& cloud, bool firstPass) {
    const float edge = GameDisplayHelpers::ScreenSize().width / 2.0f + kCloudMargin;
    cloud->setScale(static_cast<float>(GameHelpers::RandomBetween(75, 125)) / 100.0f);
    const bool fromRight = GameHelpers::RandomBetween(0, 100) % 2 == 1;
    cloud->setX(fromRight ? edge : -edge);
    const double duration = GameHelpers::RandomBetween(35, 120);
    // The callback holds the cloud weakly, so it does not itself keep a removed cloud alive; the
    // token stops it from using this object after destroy.
    const std::weak_ptr<engine::Image> drifting = cloud;
    std::shared_ptr<engine::Tween> tween = GameServices::juggler()
                                               .tween(cloud, duration)
                                               .xTo(fromRight ? -edge : edge)
                                               .onComplete(lifetime_.token(), [this, drifting] {
                                                   if (const auto arrived = drifting.lock()) {
                                                       moveCloud(arrived, false);
                                                   }
                                               });
    if (firstPass) {
        // Spread over the sky from the start rather than all waiting at the edges.
        tween->advanceTime(duration * GameServices::random());
    }
}

void LobbySky::fadeInClouds() {
    GameServices::juggler().tween(skyObjectLayer_, kCloudFadeSeconds).fadeTo(1.0f).delay(kCloudFadeDelay);
}

bool LobbySky::followMap(engine::Point mapPosition, float zoomRatio) {
    // Only the position is compared, so a new zoomRatio takes effect together with a changed
    // position.
    if (mapPosition.x == lastMapViewPort_.x && mapPosition.y == lastMapViewPort_.y) {
        return false;
    }
    lastMapViewPort_ = mapPosition;
    const float screenHeight = GameDisplayHelpers::ScreenSize().height;
    // The layers take only part of the zoom: at 1.4 the clouds scale to 1.2 and the mountains to
    // 1.08. The mountains follow 0.6 of the map's vertical movement and the clouds 0.2, which
    // makes the clouds look farther away.
    skyObjectLayer_->setScale(1.0f + 0.5f * (zoomRatio - 1.0f));
    skyObjectLayer_->setY(screenHeight / 2.0f + 0.2f * mapPosition.y);
    const float mountainScale = 1.0f + 0.2f * (zoomRatio - 1.0f);
    mountainLayer_->setScale(mountainScale);
    mountainLayer_->setY(0.6f * mapPosition.y - 100.0f * mountainScale + 160.0f);
    return true;
}

void LobbySky::destroy() {
    // Comes first so that no finished drift can start another. The tweens are then removed while
    // clouds_ still lists their targets. A second call, such as the destructor's, finds no clouds
    // and null layers and does nothing more.
    lifetime_.invalidate();
    for (const auto& cloud : clouds_) {
        GameServices::juggler().removeTweens(cloud);
    }
    clouds_.clear();
    if (skyObjectLayer_) {
        GameServices::juggler().removeTweens(skyObjectLayer_);
    }
    for (auto* layer : {&skyLayer_, &mountainLayer_, &skyObjectLayer_}) {
        if (*layer) {
            (*layer)->removeFromParent(true);
            layer->reset();
        }
    }
}
