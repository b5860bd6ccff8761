/*
 * Stacks a star picture, a number and a caption around the counter's own origin and fills in the
 * number from UserInfo. The constructor ends with updateCount(), so the number is there from the
 * start, but a later change of the total shows only when updateCount() is called again.
 */
#include "Lobby/StarCounter.h"

#include <string>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "UserInfo.h"
#include "engine/display/Image.h"
#include "engine/text/TextField.h"

namespace {

constexpr float kStarY = -5.0f;
constexpr float kLabelY = -25.0f;

// The pivot is the middle of the field, so the x and y given to it place the centre of the text.
std::shared_ptr<engine::TextField> centredText(float width, float height, const std::string& text,
                                               float size) {
    auto field = engine::TextField::create(width, height, text,
                                           std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE_NORMAL), size,
                                           GameConstants::COLOR_PLATINUM);
    field->setHorizontalAlign(engine::HorizontalAlign::Center);
    field->setAutoScale(true);
    GameDisplayHelpers::SetPivotPointToCenter(*field);
    return field;
}

}  // namespace

StarCounter::StarCounter() {
    auto star = engine::Image::create(Assets::GetTexture("star_full"));
    GameDisplayHelpers::SetPivotPointToCenter(*star);
    star->setY(kStarY);
    addChild(star);

    // Added after the star, so the number is drawn over it.
    count_ = centredText(50, 30, "", 20);
    addChild(count_);

    auto label = centredText(60, 30, "Stars", 18);
    label->setY(kLabelY);
    addChild(label);
    updateCount();
}

void StarCounter::updateCount() {
    // The label is gone after destroy(), and an update that comes later does nothing.
    if (count_) {
        count_->setText(GameHelpers::AddCommas(UserInfo::getInstance().starCount));
    }
}

void StarCounter::destroy() {
    count_.reset();
    removeChildren(true);
    engine::Sprite::destroy();
}
