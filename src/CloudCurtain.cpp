#include "CloudCurtain.h"

#include <algorithm>

#include "engine/animation/Juggler.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"

namespace {

constexpr float kOffScreenMargin = 20.0f;
// 240 points to the screen's edge on the narrowest stage, plus a margin of 100.
constexpr float kClosedDistanceFromCentre = 340.0f;
// How far each cloud's unbroken part reaches past the screen's centre when closed, so no gap shows between
// them.
constexpr float kClosedOverlap = 12.0f;
// The logo keeps this far from the screen's sides.
constexpr float kLogoMargin = 20.0f;

std::shared_ptr<engine::Sprite> makeCloud(std::shared_ptr<engine::Texture> texture) {
    auto cloud = engine::Sprite::create();
    // Touchable on purpose: while the curtain is closed, nothing beneath it may take a tap.
    cloud->addChild(engine::Image::create(std::move(texture)));
    return cloud;
}

}  // namespace

CloudCurtain::CloudCurtain(engine::DisplayObjectContainer& layer, std::shared_ptr<engine::Texture> leftCloud,
                           std::shared_ptr<engine::Texture> rightCloud, std::shared_ptr<engine::Texture> logo,
                           float screenWidth, float screenHeight, engine::Juggler& juggler)
    : left_(makeCloud(std::move(leftCloud))),
      right_(makeCloud(std::move(rightCloud))),
      logo_(engine::Image::create(std::move(logo))),
      screenWidth_(screenWidth),
      juggler_(juggler) {
    // Pivots on the pictures themselves: the outer edge and the vertical middle.
    const float pictureWidth = right_->width(), pictureHeight = right_->height();
    left_->setPivot(0, left_->height() / 2.0f);
    right_->setPivot(pictureWidth, pictureHeight / 2.0f);
    cloudScale_ = std::max({1.0f, (closedDistance() + kClosedOverlap) / (kSolidShare * pictureWidth),
                            screenHeight / pictureHeight});
    placeLogo(pictureWidth, pictureHeight, screenWidth);
    right_->addChild(logo_);
    for (const auto& cloud : {left_, right_}) {
        cloud->setScale(cloudScale_);
        cloud->setY(screenHeight / 2.0f);
        cloud->setVisible(false);
        layer.addChild(cloud);
    }
    left_->setX(leftOpenX());
    right_->setX(rightOpenX());
}

// Centred on the screen when the curtain is closed, and no wider than the screen allows.
void CloudCurtain::placeLogo(float pictureWidth, float pictureHeight, float screenWidth) {
    const float fit = std::min(1.0f, (screenWidth - 2 * kLogoMargin) / std::max(1.0f, logo_->width()));
    logo_->setPivot(logo_->width() / 2.0f, logo_->height() / 2.0f);
    logo_->setScale(fit / cloudScale_);
    logo_->setPosition(pictureWidth - closedDistance() / cloudScale_, pictureHeight / 2.0f);
    logo_->setTouchable(false);
    logo_->setVisible(false);
}

CloudCurtain::~CloudCurtain() {
    juggler_.removeTweens(left_);
    juggler_.removeTweens(right_);
}

float CloudCurtain::closedDistance() const {
    return std::max(kClosedDistanceFromCentre, screenWidth_ / 2.0f + kOffScreenMargin);
}

float CloudCurtain::leftOpenX() const {
    return -left_->width() - kOffScreenMargin;
}
float CloudCurtain::leftClosedX() const {
    return screenWidth_ / 2.0f - closedDistance();
}
float CloudCurtain::rightOpenX() const {
    return screenWidth_ + right_->width() + kOffScreenMargin;
}
float CloudCurtain::rightClosedX() const {
    return screenWidth_ / 2.0f + closedDistance();
}
void CloudCurtain::moveCloudsIn(double delay, double duration) {
    juggler_.removeTweens(left_);
    juggler_.removeTweens(right_);
    left_->setVisible(true);
    right_->setVisible(true);
    juggler_.tween(left_, duration).xTo(leftClosedX()).delay(delay);
    juggler_.tween(right_, duration).xTo(rightClosedX()).delay(delay);
}

void CloudCurtain::moveCloudsOut(double delay, double duration) {
    juggler_.removeTweens(left_);
    juggler_.removeTweens(right_);
    const std::weak_ptr<engine::Sprite> left = left_;
    const std::weak_ptr<engine::Sprite> right = right_;
    const std::weak_ptr<engine::Image> logo = logo_;
    juggler_.tween(left_, duration).xTo(leftOpenX()).delay(delay).onComplete(left_, [left, right, logo] {
        for (const auto& weak : {left, right}) {
            if (const auto cloud = weak.lock()) {
                cloud->setVisible(false);
            }
        }
        if (const auto picture = logo.lock()) {
            picture->setVisible(false);
        }
    });
    juggler_.tween(right_, duration).xTo(rightOpenX()).delay(delay);
}

void CloudCurtain::setLogoVisibility(bool visible) {
    logo_->setVisible(visible);
}
