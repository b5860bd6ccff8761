/*
 * Picks the picture for a reward: any type but credits goes straight to PowerupImage, and the
 * amount and justification then play no part. Credits get a fixed pile of coins, the same five for
 * any amount, with the amount written over it.
 */
#include "PowerupSelection/RewardImage.h"

#include <string>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "PowerupSelection/PowerupImage.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"

namespace {

engine::HorizontalAlign alignmentFor(std::string_view justification) {
    if (justification == "left") {
        return engine::HorizontalAlign::Left;
    }
    if (justification == "right") {
        return engine::HorizontalAlign::Right;
    }
    // "center" and any unknown word end up here.
    return engine::HorizontalAlign::Center;
}

}  // namespace

std::shared_ptr<engine::Sprite> RewardImage::getRewardImage(std::string_view rewardType,
                                                            std::int64_t creditAmount,
                                                            std::string_view justification) {
    if (rewardType != GameConstants::CREDITS) {
        return PowerupImage::imageFromPowerupType(rewardType);
    }
    auto image = engine::Sprite::create();
    // The centre coin comes last so that it lies on top.
    constexpr engine::Point coinPlaces[] = {{10, 10}, {-10, 10}, {10, -10}, {-10, -10}, {0, 0}};
    for (const engine::Point place : coinPlaces) {
        auto coin = engine::Image::create(Assets::GetTexture("icon_coin"));
        GameDisplayHelpers::SetPivotPointToCenter(*coin);
        coin->setPosition(place.x, place.y);
        image->addChild(coin);
    }
    // Without a positive amount, as with the default of 0, the pile stands without a number.
    if (creditAmount > 0) {
        auto label = engine::TextField::create(60, 35, GameHelpers::AddCommas(creditAmount),
                                               std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE_NORMAL),
                                               44, GameConstants::COLOR_PLATINUM);
        label->setAutoScale(true);
        label->setHorizontalAlign(alignmentFor(justification));
        GameDisplayHelpers::SetPivotPointToCenter(*label);
        // The box is 60 wide around its centre, from -30 to 30. Moved by -10 it ends at 20, so
        // right-aligned text ends nearer the pile.
        label->setX(justification == "right" ? -10.0f : 0.0f);
        image->addChild(label);
    }
    return image;
}
