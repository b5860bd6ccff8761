/*
 * Runs one win's flight as a single timeline that the constructor fills completely. Screen points
 * are turned into the row's coordinates once, at the start; after that the steps work on the label
 * and badge alone. With a powerup the label first shows the smaller amount, and the badge's
 * arrival swaps in the full one. `land` removes the label and broadcasts, `removeBadge` clears the
 * badge, and `stop` ends whatever is left. The timeline and the pop are both bound to `alive_`,
 * which `stop` invalidates.
 */
#include "Leaderboard/LeaderboardWinFlight.h"

#include <algorithm>

#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "Multipliers/MultiplierDefinitions.h"
#include "PowerupSelection/PowerupImage.h"
#include "SoundPlayer.h"
#include "common/GameServices.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/runtime/Log.h"
#include "engine/text/TextField.h"

namespace {

constexpr float kFontSize = 50.0f;
constexpr float kFieldWidth = 100.0f;
constexpr float kFieldHeight = 30.0f;
constexpr float kFieldPadding = 40.0f;
constexpr float kBoxPaddingX = 50.0f;
constexpr float kBoxPaddingY = 14.0f;
const engine::Rectangle kBoxCentre{10, 10, 2, 2};
// Over the middle of the reel window, in screen points from the screen's centre.
constexpr engine::Point kFromCentre{-109.5f, -17.0f};
// The badge comes in from beyond the screen's left edge, a little below the middle.
constexpr float kBadgeFromLeftEdge = -150.0f;
constexpr float kBadgeBelowMiddle = 20.0f;
constexpr engine::Point kBadgeBesideLabel{-80.0f, -20.0f};

std::string commas(std::int64_t amount) {
    return GameHelpers::AddCommas(static_cast<double>(amount));
}

}  // namespace

LeaderboardWinFlight::LeaderboardWinFlight(engine::Sprite& row, const Plan& plan)
    : winAmount_(plan.winAmount) {
    const auto* powerup = MultiplierDefinitions::getInstance().getMultiplierById(plan.multiplierUsed);
    const int factor = powerup != nullptr ? powerup->multiplierFactor : 0;
    // The amount before the powerup: a win of 5000 with factor 5 shows 1000 first. An unknown id,
    // or a factor of 0 or 1, shows the whole win at once and brings no badge.
    const std::int64_t firstShown = factor > 1 ? plan.winAmount / factor : plan.winAmount;
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    const engine::Point start =
        row.globalToLocal({screen.width / 2 + kFromCentre.x, screen.height / 2 + kFromCentre.y});
    // Comes before the timeline is filled: the tweens need `label_`, and `timeUpTarget` and
    // `flyBadge` need the half sizes measured here.
    buildLabel(firstShown, start, row);

    timeline_ = GameServices::juggler().timeline(alive_.token());
    auto& timeline = *timeline_;
    timeline.tween(0.0, label_, kGrowSeconds).scaleTo(1.0f);
    timeline.tween(0.0, label_, kRiseSeconds).yBy(-kRise);
    // A powerup's flight pauses after the rise, for the badge to land and the label to pop.
    const double moveAt = kRiseSeconds + std::max(0.0, plan.duration - kPlainFlightSeconds);
    const engine::Point target = plan.tourneyTimeUp ? timeUpTarget(start, row) : kRowTarget;
    timeline.tween(moveAt, label_, kMoveSeconds, engine::Ease::expoOut).moveTo(target.x, target.y);
    // With the plain 1.4 s the move runs from 1.0 to 1.4 and the shrink from 1.2 to 1.4. With 3.0
    // s the move starts at 2.6 and everything ends at 3.0. Below 1.4 s the move does not start
    // earlier, so the landing stays at 1.4 while the shrink ends at the shorter duration.
    timeline.tween(plan.duration - kShrinkSeconds, label_, kShrinkSeconds, engine::Ease::backOut)
        .scaleTo(0.0f);
    timeline.call(moveAt + kMoveSeconds, [this] { land(); });
    // A factor above 1 also means `powerup` is not null. The label must already be in the row,
    // since the badge is inserted at its index.
    if (factor > 1) {
        flyBadge(powerup->multiplierString, start, row);
    }
    engine::Log::debug("LeaderboardWinFlight",
                       "a win of " + std::to_string(plan.winAmount) + " flies in" +
                           (badge_ ? " with the badge of " + powerup->multiplierString : ""));
}

LeaderboardWinFlight::~LeaderboardWinFlight() {
    stop();
}

engine::Point LeaderboardWinFlight::timeUpTarget(engine::Point start, const engine::Sprite& row) const {
    // The label flies off upward but stops whole beneath the top of what clips the row (the
    // list's band), or of the screen.
    float visibleTop = 0.0f;
    // The nearest clipping ancestor decides. With none, visibleTop stays 0, the screen's top edge.
    for (const auto* above = row.parent(); above != nullptr; above = above->parent()) {
        if (above->clipRect()) {
            visibleTop = above->localToGlobal({above->clipRect()->x, above->clipRect()->y}).y;
            break;
        }
    }
    // The label is placed by its middle, so half its height is added to keep the upper edge in
    // view.
    const float highest = row.globalToLocal({0.0f, visibleTop}).y + labelHalfHeight_;
    // y grows downward, so the larger value is the lower place. From y 10 the full rise would end
    // at -90; if `highest` is -30, the label stops at -30.
    return {start.x, std::max(start.y - kTimeUpRise, highest)};
}

void LeaderboardWinFlight::buildLabel(std::int64_t amount, engine::Point start, engine::Sprite& row) {
    amount_ = engine::TextField::create(kFieldWidth, kFieldHeight, commas(amount),
                                        std::string(GameConstants::FONT_CANDAL_SHADOW_SMALL), kFontSize,
                                        GameConstants::COLOR_PLATINUM);
    amount_->setHorizontalAlign(engine::HorizontalAlign::Center);
    amount_->setAutoScale(true);
    // Measured for the first amount only. The field and the box keep this size when the badge
    // swaps in the multiplied amount, which has the padding and the auto scale to fit in.
    const engine::Rectangle drawn = amount_->textBounds();
    amount_->setBoxSize(drawn.width + kFieldPadding, kFieldHeight);
    // Comes after the resize, because the centre depends on the final size. Box and text both get
    // their pivot there, so the label grows, pops and shrinks around its middle.
    GameDisplayHelpers::SetPivotPointToCenter(*amount_);
    auto box = GameDisplayHelpers::slicedPicture("scale_black_rounded_20", kBoxCentre);
    box->setSize(drawn.width + kBoxPaddingX, drawn.height + kBoxPaddingY);
    labelHalfWidth_ = box->width() / 2.0f;
    labelHalfHeight_ = box->height() / 2.0f;
    GameDisplayHelpers::SetPivotPointToCenter(*box);
    label_ = engine::Sprite::create();
    label_->setTouchable(false);
    label_->addChild(box);
    label_->addChild(amount_);
    label_->setPosition(start.x, start.y);
    // Scale 0 keeps the label unseen until the first tween grows it.
    label_->setScale(0.0f);
    row.addChild(label_);
}

void LeaderboardWinFlight::flyBadge(const std::string& powerupType, engine::Point labelStart,
                                    engine::Sprite& row) {
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    const engine::Point from = row.globalToLocal({kBadgeFromLeftEdge, screen.height / 2 + kBadgeBelowMiddle});
    badge_ = PowerupImage::imageFromPowerupType(powerupType);
    // Beside a long amount the badge would cover its first digits: it then stands just clear of
    // the box, though never past the screen's left edge.
    const float badgeHalf = badge_->width() / 2.0f;
    const float onScreen = row.globalToLocal({badgeHalf, 0}).x;
    // At least 80 to the left of the label's middle, more for a wide box: half widths of 70 and 30
    // give 100, while 40 and 30 give 70 and so stay at 80.
    const float besideBox = labelStart.x - std::max(-kBadgeBesideLabel.x, labelHalfWidth_ + badgeHalf);
    const engine::Point to{std::max(besideBox, onScreen), labelStart.y + kBadgeBesideLabel.y};
    badge_->setTouchable(false);
    badge_->setPosition(from.x, from.y);
    badge_->setScale(kBadgeStartScale);
    // Beneath the label, so that on a narrow screen the amount stays whole over it.
    row.addChildAt(badge_, row.getChildIndex(label_.get()));
    auto& timeline = *timeline_;
    timeline.tween(kBadgeStart, badge_, kBadgeSeconds).scaleTo(1.0f);
    timeline.tween(kBadgeStart, badge_, kBadgeSeconds, engine::Ease::quartIn).moveTo(to.x, to.y);
    // The badge lands at 0.6 s, after the label's growth has ended at 0.3 s, so the pop has the
    // label's scale to itself.
    timeline.call(kBadgeStart + kBadgeSeconds, [this] { badgeLanded(); });
    timeline.tween(kBadgeFadeAt, badge_, kBadgeFadeSeconds).fadeTo(0.0f);
    timeline.call(kBadgeFadeAt + kBadgeFadeSeconds, [this] { removeBadge(); });
}

void LeaderboardWinFlight::badgeLanded() {
    SoundPlayer::playEffect("thud");
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::SHAKE_MACHINE);
    // Tested after the dispatch, since a listener that stops the flight would have cleared the
    // label.
    if (!label_) {
        return;
    }
    // Uses the stored win rather than multiplying the shown number, so a remainder lost in the
    // division does not matter: 1003 with factor 5 shows 200, then 1,003.
    amount_->setText(commas(winAmount_));
    // Outside the timeline: a faster flight does not hurry the pop.
    const std::weak_ptr<engine::Sprite> label = label_;
    GameServices::juggler()
        .tween(label_, kPopSeconds, engine::Ease::backOut)
        .scaleTo(kPopScale)
        .onComplete(alive_.token(), [label] {
            GameServices::juggler().tween(label.lock(), kPopSeconds, engine::Ease::backOut).scaleTo(1.0f);
        });
}

void LeaderboardWinFlight::land() {
    if (!label_) {
        return;
    }
    // The pop's tweens belong to the juggler, not the timeline, so they are removed by hand before
    // the label goes.
    GameServices::juggler().removeTweens(label_);
    label_->removeFromParent(true);
    label_.reset();
    amount_.reset();
    // Sent last, so that listeners already find `isFlying` false.
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::PROCESS_LEADERBOARD_DATA);
}

void LeaderboardWinFlight::removeBadge() {
    // Reached from the timeline and from `stop`; whichever comes second finds no badge.
    if (badge_) {
        GameServices::juggler().removeTweens(badge_);
        badge_->removeFromParent(true);
        badge_.reset();
    }
}

void LeaderboardWinFlight::expedite() {
    // There is no timeline after `stop`, and the call then does nothing.
    if (timeline_) {
        timeline_->setTimeScale(kExpeditedSpeed);
    }
}

double LeaderboardWinFlight::timeScale() const {
    return timeline_ ? timeline_->timeScale() : 1.0;
}

engine::Point LeaderboardWinFlight::labelPosition() const {
    return label_ ? engine::Point{label_->x(), label_->y()} : engine::Point{};
}

std::string LeaderboardWinFlight::labelText() const {
    return amount_ ? amount_->text() : std::string();
}

void LeaderboardWinFlight::stop() {
    // Comes first, so that no callback bound to `alive_` runs while the parts are taken down. Each
    // part is tested and reset, which lets the destructor call this again after an explicit stop.
    alive_.invalidate();
    if (timeline_) {
        timeline_->stop();
        timeline_.reset();
    }
    if (label_) {
        GameServices::juggler().removeTweens(label_);
        label_->removeFromParent(true);
        label_.reset();
        amount_.reset();
    }
    removeBadge();
}
