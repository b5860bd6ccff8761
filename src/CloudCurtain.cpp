#include "CloudCurtain.h"

#include <algorithm>

#include "engine/animation/Juggler.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"

namespace {

constexpr float kOffScreenMargin = 20.0f;
// 240 points to the screen's edge on the narrowest stage, plus a margin of 100.
constexpr float kClosedDistanceFromCentre = 340.0f;
// The logo keeps this far from the screen's sides.
constexpr float kLogoMargin = 20.0f;
// The cloud pictures' body runs from white at the top to this pale blue at the bottom; a band that lengthens
// a cloud outwards on a wide stage is painted the same way.
constexpr std::uint32_t kCloudTop = 0xFFFFFF;
constexpr std::uint32_t kCloudBottom = 0xDCE6F5;
// The band overlaps its picture by this much, so no seam shows between them.
constexpr float kBandOverlap = 2.0f;

std::shared_ptr<engine::Sprite> makeCloud(std::shared_ptr<engine::Texture> texture) {
    auto cloud = engine::Sprite::create();
    // Touchable on purpose: while the curtain is closed, nothing beneath it may take a tap.
    cloud->addChild(engine::Image::create(std::move(texture)));
    return cloud;
}

// Cloud body beyond a picture's outer edge, `width` wide, for stages wider than the closed pictures reach.
// The picture itself is never stretched: magnified that far it would blur, and the headless renderer draws
// such pictures wrongly.
void lengthenOutwards(engine::Sprite& cloud, float width, bool towardsLeft) {
    if (width <= 0) {
        return;
    }
    const float pictureWidth = cloud.width(), pictureHeight = cloud.height();
    auto band = engine::Quad::create(width + kBandOverlap, pictureHeight);
    for (const auto corner : {engine::Quad::TopLeft, engine::Quad::TopRight}) {
        band->setVertexColor(corner, kCloudTop);
    }
    for (const auto corner : {engine::Quad::BottomLeft, engine::Quad::BottomRight}) {
        band->setVertexColor(corner, kCloudBottom);
    }
    band->setX(towardsLeft ? -width : pictureWidth - kBandOverlap);
    cloud.addChildAt(band, 0);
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
    const float beyondPictures = screenWidth / 2.0f + kOffScreenMargin - kClosedDistanceFromCentre;
    lengthenOutwards(*left_, beyondPictures, true);
    lengthenOutwards(*right_, beyondPictures, false);
    placeLogo(pictureWidth, pictureHeight, screenWidth);
    right_->addChild(logo_);
    for (const auto& cloud : {left_, right_}) {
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
    logo_->setScale(fit);
    logo_->setPosition(pictureWidth - kClosedDistanceFromCentre, pictureHeight / 2.0f);
    logo_->setTouchable(false);
    logo_->setVisible(false);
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
