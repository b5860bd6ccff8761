/*
 * Turns a type name into a label and a face colour, then stacks the badge from back to front in
 * one sprite: border, tinted face, factor, caption. Each piece has its pivot at its centre, so the
 * positions set on the pieces are offsets from the badge's origin, which is what callers place,
 * move and scale.
 */
#include "PowerupSelection/PowerupImage.h"

#include <string>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"

namespace {

std::shared_ptr<engine::Image> centredPicture(const char* name) {
    auto picture = engine::Image::create(Assets::GetTexture(name));
    GameDisplayHelpers::SetPivotPointToCenter(*picture);
    return picture;
}

}  // namespace

PowerupImage::Look PowerupImage::lookForPowerupType(std::string_view powerupType) {
    if (powerupType == GameConstants::MULTIPLIER_X2) {
        return {"x2", GameConstants::COLOR_BRONZE};
    }
    if (powerupType == GameConstants::MULTIPLIER_X3) {
        return {"x3", GameConstants::COLOR_DARK_BLUE};
    }
    if (powerupType == GameConstants::MULTIPLIER_X4) {
        return {"x4", GameConstants::COLOR_DARK_GREEN};
    }
    if (powerupType == GameConstants::MULTIPLIER_X5) {
        return {"x5", GameConstants::COLOR_NEGATIVE_RED};
    }
    return {" ", GameConstants::COLOR_YELLOW_COIN};
}

std::shared_ptr<engine::Sprite> PowerupImage::imageFromPowerupType(std::string_view powerupType) {
    const Look look = lookForPowerupType(powerupType);
    auto badge = engine::Sprite::create();

    badge->addChild(centredPicture("powerup_bg_border"));

    auto face = centredPicture("powerup_bg");
    face->setColor(look.faceColor);
    badge->addChild(face);

    // The text box takes the face's size and the scales below then draw it at 80% of that width
    // and 90% of that height, about its own centre.
    auto label = engine::TextField::create(face->quadWidth(), face->quadHeight(), std::string(look.label),
                                           std::string(GameConstants::FONT_CANDAL_SHADOW), 36,
                                           GameConstants::COLOR_PLATINUM);
    label->setAutoScale(true);
    GameDisplayHelpers::SetPivotPointToCenter(*label);
    label->setPosition(-2.0f, -6.0f);
    label->setScaleX(0.8f);
    label->setScaleY(0.9f);
    badge->addChild(label);

    auto caption =
        engine::TextField::create(100, 20, "Multiplier", std::string(GameConstants::FONT_CANDAL_TINY), 6,
                                  GameConstants::COLOR_PLATINUM);
    GameDisplayHelpers::SetPivotPointToCenter(*caption);
    caption->setPosition(0.0f, 11.0f);
    badge->addChild(caption);

    // The tilt belongs to the badge, not to its pieces, so the offsets above are those of an
    // upright badge and everything turns as one.
    badge->setRotation(kTilt);
    return badge;
}
