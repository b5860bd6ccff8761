/*
 * Draws one tournament as a list row and reports taps on it. The fixed parts are built once, while
 * the status area is swapped by refresh(), which derives a status from the shared record and the
 * collecting flag and rebuilds only when it differs from the one shown. A claimable prize gets a
 * pulsing button whose caption alternates between the call to claim and the amount. That button
 * takes no touches itself: the row handles them and calls its tap handler, leaving the handler to
 * decide whether the tap counts.
 */
#include "dialogs/DialogTournamentResultsEntry.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Timeline.h"
#include "engine/controls/Button.h"
#include "engine/controls/ScrollContainer.h"
#include "engine/display/Image.h"
#include "engine/display/TouchEvent.h"
#include "engine/text/TextField.h"

namespace {

constexpr float kTierScale = 0.5f;
constexpr float kPrizeScale = 0.4f;
constexpr float kTierX = 24.0f;
constexpr float kStatusLeft = 48.0f;
constexpr float kStatusY = 19.0f;
constexpr float kStatusWidth = 180.0f;
constexpr float kStatusHeight = 22.0f;
constexpr float kPrizeRightInset = 26.0f;
constexpr float kEndedHeight = 12.0f;
constexpr float kEndedAboveBottom = 3.0f;
constexpr float kClaimCaptionSize = 12.0f;
// The cycle of the claim button: rest, two beats, rest.
constexpr double kFirstBeatAt = 0.5;
constexpr double kGrowSeconds = 0.2;
constexpr double kShrinkSeconds = 0.1;
constexpr double kSecondBeatAt = kFirstBeatAt + kGrowSeconds + kShrinkSeconds;

std::shared_ptr<engine::Image> centredPicture(const std::string& name, float scale) {
    auto picture = engine::Image::create(Assets::GetTexture(name));
    GameDisplayHelpers::SetPivotPointToCenter(*picture);
    picture->setScale(scale);
    picture->setTouchable(false);
    return picture;
}

}  // namespace

// The record is shared, not copied, so a later refresh() sees changes made to it elsewhere. It
// must not be null, since build() reads it at once.
DialogTournamentResultsEntry::DialogTournamentResultsEntry(std::shared_ptr<TournamentResultInfo> resultInfo)
    : resultInfo_(std::move(resultInfo)) {
    build();
    touch_ = addEventListener<engine::TouchEvent>(engine::TouchEvent::TOUCH,
                                                  [this](engine::TouchEvent& event) { onTouch(event); });
}

void DialogTournamentResultsEntry::build() {
    // The only child not made untouchable, so it is what catches touches for the row; its size
    // also anchors the other parts.
    background_ = engine::Image::create(Assets::GetTexture("result_bg"));
    addChild(background_);
    const float width = background_->width();
    const float height = background_->height();

    auto tier = centredPicture("tier_" + std::to_string(resultInfo_->tier), kTierScale);
    tier->setPosition(kTierX, height / 2.0f);
    addChild(tier);

    // Tier 0 has a tier picture but no prize picture.
    if (resultInfo_->tier != 0) {
        auto prize = centredPicture(GameHelpers::getPrizePictureForTier(resultInfo_->tier), kPrizeScale);
        prize->setPosition(width - kPrizeRightInset, height / 2.0f);
        addChild(prize);
    }

    // No blank is put before "ago", so the time string has to end with one.
    ended_ = engine::TextField::create(
        kStatusWidth, kEndedHeight,
        "Ended " +
            GameHelpers::toLowerCase(GameHelpers::timeStringApproximate(resultInfo_->secondsSinceEnd)) +
            "ago",
        std::string(GameConstants::FONT_HELVETICA_SMALL), 8.0f, GameConstants::COLOR_GREY);
    ended_->setHorizontalAlign(engine::HorizontalAlign::Left);
    ended_->setPosition(kStatusLeft, height - kEndedAboveBottom - kEndedHeight);
    ended_->setTouchable(false);
    addChild(ended_);

    refresh(false);
}

// The order of the tests matters: a collect under way hides the claim although the record is still
// unclaimed, and tier 0 reads "Didn't Place" whether or not it is marked claimed. A claimed prize
// of 1500 gives "You won 1,500 credits".
std::string DialogTournamentResultsEntry::statusFor(const TournamentResultInfo& result, bool collecting) {
    if (collecting) {
        return "Collecting...";
    }
    if (!result.claimed && result.tier > 0) {
        return "Claim!";
    }
    if (result.tier == 0) {
        return "Didn't Place";
    }
    return "You won " + GameHelpers::AddCommas(static_cast<double>(result.rewardAmount)) + " credits";
}

void DialogTournamentResultsEntry::refresh(bool collecting) {
    const TournamentResultInfo& result = *resultInfo_;
    // These tests mirror statusFor(), which supplies the words while this picks the look; a new
    // case has to be added to both in the same order.
    Status status = Status::won;
    if (collecting) {
        status = Status::collecting;
    } else if (!result.claimed && result.tier > 0) {
        status = Status::claimable;
    } else if (result.tier == 0) {
        status = Status::didNotPlace;
    }
    if (status == shown_) {
        return;  // a pulse already running keeps its beat
    }
    shown_ = status;
    // The old button or text must go first, because the add methods overwrite claim_ and status_
    // without removing what was there.
    clearStatus();
    const std::string text = statusFor(result, collecting);
    if (status == Status::claimable) {
        addClaimButton();
    } else if (status == Status::didNotPlace) {
        addStatusText(text, GameConstants::FONT_CANDAL_SHADOW.data(), 10.0f);
    } else {
        addStatusText(text, GameConstants::FONT_HELVETICA_SMALL.data(), 10.0f);
    }
}

void DialogTournamentResultsEntry::clearStatus() {
    // The timeline animates claim_, so it is stopped before the button is taken away.
    stopPulse();
    // Usually just one of the two exists; the casts give both pointers the common base type the
    // list needs, and a null one is skipped.
    for (auto* shown : {static_cast<engine::DisplayObject*>(claim_.get()),
                        static_cast<engine::DisplayObject*>(status_.get())}) {
        if (shown) {
            shown->removeFromParent();
        }
    }
    if (claim_) {
        claim_->destroy();
    }
    claim_.reset();
    status_.reset();
}

void DialogTournamentResultsEntry::addStatusText(const std::string& text, const char* font, float size) {
    status_ =
        engine::TextField::create(kStatusWidth, kStatusHeight, text, font, size, GameConstants::COLOR_GREY);
    status_->setHorizontalAlign(engine::HorizontalAlign::Left);
    // The text is placed by its top edge: 19 minus half of 22 gives 8, which centres it on the
    // same height as the claim button.
    status_->setPosition(kStatusLeft, kStatusY - kStatusHeight / 2.0f);
    status_->setTouchable(false);
    addChild(status_);
}

void DialogTournamentResultsEntry::addClaimButton() {
    claim_ = engine::Button::create(Assets::GetTexture("button_blank_wide"), statusFor(*resultInfo_, false));
    claim_->setFontName(std::string(GameConstants::FONT_HELVETICA_SMALL));
    // The face is drawn at 0.6; the caption is sized for the drawn face.
    claim_->setFontSize(kClaimCaptionSize / kClaimScale);
    claim_->setFontColor(GameConstants::COLOR_PLATINUM);
    claim_->setColor(GameConstants::COLOR_FACEBOOK_BLUE);
    GameDisplayHelpers::SetPivotPointToCenter(*claim_);
    claim_->setScale(kClaimScale);
    claim_->setTouchable(false);  // the row is the one target
    // Adding half the width to the centred pivot lines the button's left edge up with where the
    // status texts start.
    claim_->setPosition(kStatusLeft + claim_->width() / 2.0f, kStatusY);
    addChild(claim_);
    // Matches the caption just set, so the first swap in onPulseCycle() goes to the amount.
    showsAmount_ = false;
    startPulse();
}

// Every second cycle after the first swaps the caption, so "Claim!" shows for one cycle, then each
// text for two in turn.
void DialogTournamentResultsEntry::startPulse() {
    finishedCycles_ = 0;
    constexpr float kBig = kClaimScale * kPulseGrowth;
    // The token ties the timeline to this row; destroy() invalidates it.
    pulse_ = GameServices::juggler().timeline(alive_.token());
    pulse_->call(0.0, [this] { onPulseCycle(); });
    // The beats grow from 0.5 to 0.7 and shrink until 0.8, then grow until 1.0 and shrink until
    // 1.1. The rest of kPulseCycleSeconds is the pause, so the cycle must not be shorter than
    // that.
    pulse_->tween(kFirstBeatAt, claim_, kGrowSeconds).scaleTo(kBig);
    pulse_->tween(kFirstBeatAt + kGrowSeconds, claim_, kShrinkSeconds).scaleTo(kClaimScale);
    pulse_->tween(kSecondBeatAt, claim_, kGrowSeconds).scaleTo(kBig);
    pulse_->tween(kSecondBeatAt + kGrowSeconds, claim_, kShrinkSeconds).scaleTo(kClaimScale);
    pulse_->setLength(kPulseCycleSeconds).repeatForever();
}

void DialogTournamentResultsEntry::onPulseCycle() {
    if (!claim_) {
        return;
    }
    // The counter only flips between 0 and 1. Cycle 1 finds 0 and leaves the caption, cycle 2
    // finds 1 and shows the amount, cycle 3 leaves it, and cycle 4 brings "Claim!" back.
    if (finishedCycles_ == 1) {
        showsAmount_ = !showsAmount_;
        claim_->setText(showsAmount_
                            ? GameHelpers::AddCommas(static_cast<double>(resultInfo_->rewardAmount)) + " cr"
                            : statusFor(*resultInfo_, false));
    }
    finishedCycles_ = 1 - finishedCycles_;
}

// Can be called repeatedly: destroy() calls it directly and again through clearStatus(), and the
// second call finds no timeline.
void DialogTournamentResultsEntry::stopPulse() {
    if (pulse_) {
        pulse_->stop();
        pulse_.reset();
    }
}

// A finger that scrolls the list moves more than a tap's tolerance, so a scroll never claims.
void DialogTournamentResultsEntry::onTouch(engine::TouchEvent& event) {
    if (const auto began = event.getTouch(this, engine::TouchPhase::Began)) {
        // Kept in screen coordinates because the row moves along with the scrolling list; measured
        // within the row, a dragging finger would seem to stand still.
        touchStart_ = began->globalLocation();
        return;
    }
    const auto ended = event.getTouch(this, engine::TouchPhase::Ended);
    if (!ended || !touchStart_) {
        return;
    }
    const engine::Point start = *touchStart_;
    // Cleared before the handler runs, so one touch gives at most one tap and an end without a new
    // beginning is ignored.
    touchStart_.reset();
    const engine::Point end = ended->globalLocation();
    // Both distances must be strictly below their tolerance; a move of exactly the tolerance on
    // either axis is no longer a tap.
    if (std::abs(end.x - start.x) < TOUCH_MOVEMENT_TOLERANCE_X &&
        std::abs(end.y - start.y) < TOUCH_MOVEMENT_TOLERANCE_Y && onTapped_) {
        const auto self = shared_from_this();  // the list may close over the tap
        onTapped_(*this);
    }
}

void DialogTournamentResultsEntry::destroy() {
    // Touches, pulse and handler are cut off before the parts are released, so no callback reaches
    // a half dismantled row.
    touch_.cancel();
    stopPulse();
    alive_.invalidate();
    onTapped_ = nullptr;
    clearStatus();
    background_.reset();
    ended_.reset();
    removeFromParent();
    engine::Sprite::destroy();
}
