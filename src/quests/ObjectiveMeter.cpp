/*
 * Puts together one objective's bar, its count and either the target or a check mark, all added
 * straight to the caller's container. Because they are siblings of the bar, its scale does not
 * touch the font sizes, and moving the returned bar later leaves them behind.
 */
#include "quests/ObjectiveMeter.h"

#include <algorithm>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "quests/QuestProgressBar.h"

namespace {

constexpr std::uint32_t kTargetColor = 0x4D4D4D;
constexpr float kTargetGap = 2.0f;

std::shared_ptr<engine::TextField> centredLabel(engine::DisplayObjectContainer& parent, float width,
                                                float height, const std::string& text, std::string_view font,
                                                float size, std::uint32_t color, float x, float y) {
    auto label = engine::TextField::create(width, height, text, std::string(font), size, color);
    label->setAutoScale(true);
    GameDisplayHelpers::SetPivotPointToCenter(*label);
    label->setX(x);
    label->setY(y);
    label->setTouchable(false);
    parent.addChild(label);
    return label;
}

}  // namespace

// The fraction is taken as given and not worked out from the count, so the caller must keep the
// two in step.
std::shared_ptr<QuestProgressBar> ObjectiveMeter::add(engine::DisplayObjectContainer& parent,
                                                      const Style& style, float x, float y, double fraction,
                                                      double count, double target) {
    auto bar = QuestProgressBar::create(fraction);
    bar->setScale(style.barScale);
    bar->setX(x);
    bar->setY(y);
    parent.addChild(bar);

    const float trackY = y + QuestProgressBar::kTrackDrop * style.barScale;
    // trackRight() is measured from the bar's centre before scaling: 60 at scale 0.5 gives a track
    // 60 wide.
    const float trackWidth = bar->trackRight() * 2.0f * style.barScale;
    const float trackHeight = bar->trackHeight() * style.barScale;
    const double shown = std::min(count, target);
    centredLabel(parent, trackWidth, trackHeight + 4.0f, GameHelpers::AddCommas(shown),
                 GameConstants::FONT_CANDAL_SHADOW_STROKE_SMALL, style.countSize,
                 GameConstants::COLOR_PLATINUM, x, trackY);
    // 2,500 of 10,000 shows the target below the bar; 12,000 shows a count of 10,000 and the check
    // mark. A target of 0 with nothing won also counts as reached.
    if (shown < target) {
        centredLabel(parent, trackWidth, style.targetSize + 4.0f, GameHelpers::AddCommas(target),
                     GameConstants::FONT_CANDAL_TINY, style.targetSize, kTargetColor, x,
                     trackY + trackHeight / 2.0f + kTargetGap + style.targetSize / 2.0f);
    } else {
        addCheckMark(parent, x + trackWidth / 2.0f, trackY, style.checkScale);
    }
    return bar;
}

void ObjectiveMeter::addCheckMark(engine::DisplayObjectContainer& parent, float x, float y, float scale) {
    auto check = engine::Image::create(Assets::GetTexture("checkbox_check"));
    // With the pivot in the middle, x and y stay the mark's centre at any scale.
    GameDisplayHelpers::SetPivotPointToCenter(*check);
    check->setScale(scale);
    check->setX(x);
    check->setY(y);
    check->setTouchable(false);
    parent.addChild(check);
}
