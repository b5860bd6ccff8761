/*
 * Shows the player's level as text and the progress within it as a bar, whose fill picture is
 * scaled horizontally between 0 and 1. The setters store the numbers, progress() turns them into a
 * fraction, and fillTo() animates the bar towards it. A change of level takes two steps, an
 * emptying and then a refill, and the second waits as a delayed call tied to this object's
 * lifetime token. A later fill request cancels that waiting step.
 */
#include "SlotMachine/ExperienceMeter.h"

#include <algorithm>
#include <string>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Image.h"
#include "engine/text/TextField.h"

namespace {

const engine::Rectangle kRoundedCentre{10.0f, 10.0f, 2.0f, 2.0f};
constexpr float kPanelWidth = 80.0f;
constexpr float kPanelHeight = 30.0f;
constexpr engine::Point kPanelCentre{-2.0f, 5.0f};
constexpr float kLabelWidth = 80.0f;
constexpr float kLabelHeight = 20.0f;
constexpr engine::Point kLabelCentre{-2.0f, 2.0f};
constexpr float kFrameY = 22.0f;
constexpr float kFillInset = 1.5f;

}  // namespace

ExperienceMeter::ExperienceMeter() {
    // The numbers are copied once, so later changes in UserInfo reach the meter only through the
    // setters.
    const UserInfo& user = UserInfo::getInstance();
    currentLevel_ = user.experienceLevel;
    experienceLevelRange_ = user.experienceLevelRange;
    experienceLevelXP_ = user.experienceLevelXP;
    setTouchable(false);

    auto panel = GameDisplayHelpers::slicedPicture("scale_white_rounded_20", kRoundedCentre);
    panel->setWidth(kPanelWidth);
    panel->setHeight(kPanelHeight);
    panel->setPosition(kPanelCentre.x - kPanelWidth / 2.0f, kPanelCentre.y - kPanelHeight / 2.0f);
    addChild(panel);

    levelLabel_ = engine::TextField::create(kLabelWidth, kLabelHeight, "",
                                            std::string(GameConstants::FONT_CANDAL_TINY), 10, 0x000000);
    levelLabel_->setAutoScale(true);
    levelLabel_->setHorizontalAlign(engine::HorizontalAlign::Center);
    levelLabel_->setPosition(kLabelCentre.x - kLabelWidth / 2.0f, kLabelCentre.y - kLabelHeight / 2.0f);
    addChild(levelLabel_);
    showLevel();

    auto frame = engine::Image::create(Assets::GetTexture("level_bar_bg"));
    GameDisplayHelpers::SetPivotPointToCenter(*frame);
    frame->setPosition(0.0f, kFrameY);
    addChild(frame);

    // Anchored at its bottom-left corner, so a growing scale fills to the right.
    fill_ = engine::Image::create(Assets::GetTexture("level_bar"));
    fill_->setPivot(0.0f, fill_->height());
    // The frame is pivoted at its centre, so half its size leads to its bottom-left corner; the
    // inset then moves the fill inside the border.
    fill_->setPosition(frame->x() - frame->width() / 2.0f + kFillInset,
                       frame->y() + frame->height() / 2.0f - kFillInset);
    // The bar starts empty whatever the progress is; it moves once the owner calls
    // adjustToNewBalance() or a setter.
    fill_->setScaleX(0.0f);
    addChild(fill_);
}

void ExperienceMeter::showLevel() {
    levelLabel_->setText("Level: " + std::to_string(currentLevel_));
}

double ExperienceMeter::progress() const {
    // Guards the division below, and treats a negative span like an empty one.
    if (experienceLevelRange_ <= 0) {
        return 1.0;
    }
    // 150 of 600 gives 0.25. The clamp holds the fill inside the frame when the experience exceeds
    // the span or is negative.
    return std::clamp(static_cast<double>(experienceLevelXP_) / static_cast<double>(experienceLevelRange_),
                      0.0, 1.0);
}

void ExperienceMeter::setExperienceLevelXP(std::int64_t xp, std::int64_t range, std::int64_t newLevel,
                                           double firstDuration, double secondDuration) {
    currentLevel_ = newLevel;
    experienceLevelRange_ = range;
    showLevel();
    // Must come before the refill is scheduled, because fillTo() cancels waiting refills and would
    // drop the new one.
    fillTo(0.0, firstDuration, 0.0);
    experienceLevelXP_ = xp;
    // The refill waits for the emptying; a tween of the same property would otherwise take over
    // from it at once.
    if (firstDuration <= 0.0) {
        fillTo(progress(), secondDuration, 0.0);
    } else {
        // The call is tied to the token, so it does not run on this object after destroy(). The
        // progress is worked out when the refill starts, from the numbers stored by then.
        GameServices::juggler().delayedCall(alive_.token(), firstDuration, [this, secondDuration] {
            fillTo(progress(), secondDuration, 0.0);
        });
    }
}

void ExperienceMeter::adjustToNewBalance(double duration, double delay) {
    fillTo(progress(), duration, delay);
}

// Leaves level and span as they are, so the new value is measured against the span already stored.
void ExperienceMeter::setExperienceLevelXP(std::int64_t xp) {
    experienceLevelXP_ = xp;
    adjustToNewBalance(kSetterSeconds, kSetterDelay);
}

void ExperienceMeter::fillTo(double progress, double duration, double delay) {
    // A refill left waiting from an earlier level change would otherwise start later and pull the
    // bar away from this target.
    GameServices::juggler().removeDelayedCalls(alive_.token());
    GameServices::juggler().tween(fill_, duration).delay(delay).scaleXTo(static_cast<float>(progress));
}

void ExperienceMeter::destroy() {
    // Comes first, so that a waiting refill cannot reach the fill once it has been released below.
    alive_.invalidate();
    if (fill_) {
        GameServices::juggler().removeTweens(fill_);
    }
    fill_.reset();
    levelLabel_.reset();
    removeFromParent();
    engine::Sprite::destroy();
}
