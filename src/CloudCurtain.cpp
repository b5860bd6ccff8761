#include "CloudCurtain.h"

#include "engine/animation/Juggler.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"

namespace {

constexpr float kOffScreenMargin = 20.0f;
// 240 points to the screen's edge on the narrowest stage, plus a margin of 100.
constexpr float kClosedDistanceFromCentre = 340.0f;
constexpr float kLogoX = 220.0f;
constexpr float kLogoY = 160.0f;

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
    logo_->setPosition(kLogoX, kLogoY);
    logo_->setTouchable(false);
    logo_->setVisible(false);
    right_->addChild(logo_);
    // A cloud is as large as its container, the hidden logo included.
    const engine::Rectangle leftBounds = left_->getBounds(left_.get());
    const engine::Rectangle rightBounds = right_->getBounds(right_.get());
    left_->setPivot(leftBounds.left(), leftBounds.y + leftBounds.height / 2.0f);
    right_->setPivot(rightBounds.right(), rightBounds.y + rightBounds.height / 2.0f);
    for (const auto& cloud : {left_, right_}) {
        cloud->setY(screenHeight / 2.0f);
        cloud->setVisible(false);
        layer.addChild(cloud);
    }
    left_->setX(leftOpenX());
    right_->setX(rightOpenX());
}

CloudCurtain::~CloudCurtain() {
    juggler_.removeTweens(left_);
    juggler_.removeTweens(right_);
}

float CloudCurtain::leftOpenX() const {
    return -left_->width() - kOffScreenMargin;
}
float CloudCurtain::leftClosedX() const {
    return screenWidth_ / 2.0f - kClosedDistanceFromCentre;
}
float CloudCurtain::rightOpenX() const {
    return screenWidth_ + right_->width() + kOffScreenMargin;
}
float CloudCurtain::rightClosedX() const {
    return screenWidth_ / 2.0f + kClosedDistanceFromCentre;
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
