/*
 * Lays out one slice around the wheel's centre, with y falling from 0 there to a negative
 * outerEdge at the rim. The constructor places the slice picture, tints it by reward and then adds
 * the reward's picture or text, which are measured inwards from outerEdge. Turning the whole piece
 * therefore carries everything to its slot. The tint can be replaced later, which is how the wheel
 * marks its top prize.
 */
#include "minigames/BonusWheel/WheelPiece.h"

#include "Assets.h"
#include "GameConstants.h"
#include "GameHelpers.h"
#include "PowerupSelection/RewardImage.h"
#include "engine/display/Image.h"
#include "engine/text/TextField.h"

namespace {

constexpr float kTextHeight = 30.0f;
constexpr float kTextFontSize = 20.0f;
constexpr float kWhammyWidth = 65.0f;
constexpr float kWhammyInset = 5.0f;
constexpr float kAmountWidth = 50.0f;
constexpr float kAmountInset = 50.0f;
// Turned a quarter counter-clockwise, a reward reads along the radius, outwards.
constexpr float kAlongRadius = -90.0f;

}  // namespace

WheelPiece::WheelPiece(std::string rewardType, std::int64_t rewardValue)
    : rewardType_(std::move(rewardType)), rewardValue_(rewardValue) {
    slice_ = engine::Image::create(Assets::GetTexture("wheel_piece"));
    // The pivot sits 1 below the middle of the inner edge, which is the wheel's centre.
    const float outerEdge = -(slice_->height() + 1.0f);
    // With a picture 130 high the top edge lies at -131 and the inner edge at -1; half the width
    // to the left centres it on the axis.
    slice_->setPosition(-slice_->width() / 2.0f, outerEdge);
    addChild(slice_);
    applyCustomBgColor(colorFor(rewardType_, rewardValue_));
    addReward(outerEdge);
}

std::shared_ptr<WheelPiece> WheelPiece::create(std::string rewardType, std::int64_t rewardValue) {
    return std::make_shared<WheelPiece>(std::move(rewardType), rewardValue);
}

std::uint32_t WheelPiece::colorFor(const std::string& rewardType, std::int64_t rewardValue) {
    if (rewardType == GameConstants::CREDITS) {
        // Credits of zero or less count as a whammy; for the other types the amount plays no part
        // in the colour.
        return rewardValue > 0 ? kCreditsColor : kWhammyColor;
    }
    if (rewardType == "MULTIPLIER_X2") {
        return 0xCEA78C;
    }
    if (rewardType == "MULTIPLIER_X3") {
        return 0x7F8C9F;
    }
    if (rewardType == "MULTIPLIER_X4") {
        return 0x718B75;
    }
    if (rewardType == "MULTIPLIER_X5") {
        return 0xC66B77;
    }
    return 0xFFFFFF;
}

void WheelPiece::applyCustomBgColor(std::uint32_t color) {
    if (slice_) {
        slice_->setColor(color);
    }
}

std::uint32_t WheelPiece::bgColor() const {
    return slice_ ? slice_->color() : 0xFFFFFF;
}

void WheelPiece::addReward(float outerEdge) {
    // The amount alone decides between picture and "Whammy", whatever the type.
    if (rewardValue_ > 0) {
        auto picture = RewardImage::getRewardImage(rewardType_, rewardValue_, "right");
        picture->setScale(kRewardScale);
        picture->setRotation(kAlongRadius);
        picture->setPosition(0.0f, outerEdge + kRewardInset);
        addChild(picture);
    } else {
        addRadialText("Whammy", kWhammyWidth, kWhammyInset, outerEdge);
    }
    // Types other than credits also show their amount, ending 50 inside the rim, further in than
    // the picture's position at 25.
    if (rewardType_ != GameConstants::CREDITS) {
        addRadialText(GameHelpers::AddCommas(static_cast<double>(rewardValue_)), kAmountWidth, kAmountInset,
                      outerEdge);
    }
}

void WheelPiece::addRadialText(const std::string& text, float width, float endInside, float outerEdge) {
    auto label = engine::TextField::create(width, kTextHeight, text,
                                           std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE_NORMAL),
                                           kTextFontSize, 0xFFFFFF);
    label->setAutoScale(true);
    label->setHorizontalAlign(engine::HorizontalAlign::Right);
    label->setRotation(kAlongRadius);
    // After the turn the text's right end points at the rim and its middle lies on the axis.
    label->setPosition(-kTextHeight / 2.0f, outerEdge + endInside + width);
    addChild(label);
}

void WheelPiece::destroy() {
    // From here on applyCustomBgColor does nothing and bgColor answers white, as both check for a
    // null slice.
    slice_.reset();
    removeChildren(true);
    engine::Sprite::destroy();
}
