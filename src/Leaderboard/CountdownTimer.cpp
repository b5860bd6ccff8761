/*
 * Counts down by asking the host for the remaining time at each tick rather than subtracting, so a
 * late tick does not make the display drift. Construction only lays out the two texts; startTimer
 * begins the chain in which each tick schedules the next and redraws. When no time is left,
 * updateTimerDisplay breaks the chain and calls the host's end sequence.
 */
#include "Leaderboard/CountdownTimer.h"

#include "GameConstants.h"
#include "Leaderboard/CountdownText.h"
#include "Leaderboard/TournamentHost.h"
#include "Leaderboard/TournamentStanding.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/text/TextField.h"

namespace {

constexpr float kFieldWidth = 190.0f;
constexpr float kFieldHeight = 30.0f;
constexpr float kCaptionSquash = 0.9f;
constexpr float kTimeMiddle = 9.0f;

// A host that is gone or has no time source counts as 0 seconds.
std::int64_t secondsLeft(const std::weak_ptr<TournamentHost>& host) {
    const auto shared = host.lock();
    if (!shared || !shared->secondsRemainingInTournament) {
        return 0;
    }
    return TournamentStanding::wholeSeconds(shared->secondsRemainingInTournament());
}

}  // namespace

CountdownTimer::CountdownTimer(std::weak_ptr<TournamentHost> host) : host_(std::move(host)) {
    caption_ = engine::TextField::create(kFieldWidth, kFieldHeight, "Winnings in all Machines",
                                         std::string(GameConstants::FONT_CANDAL_TINY), 8,
                                         GameConstants::COLOR_PLATINUM);
    caption_->setAutoScale(true);
    caption_->setScaleX(kCaptionSquash);
    caption_->setPivot(kFieldWidth / 2.0f, kFieldHeight / 2.0f);
    caption_->setPosition(-2, -1);
    addChild(caption_);
    time_ = engine::TextField::create(kFieldWidth, kFieldHeight, " ",
                                      std::string(GameConstants::FONT_CANDAL_TINY), 9,
                                      GameConstants::COLOR_PLATINUM);
    time_->setAutoScale(true);
    time_->setHorizontalAlign(engine::HorizontalAlign::Left);
    time_->setPivot(0, kFieldHeight / 2.0f);
    time_->setPosition(-kFieldWidth / 2.0f, kTimeMiddle);
    addChild(time_);
    secondsRemaining_ = secondsLeft(host_);
}

// Needs the timer to be owned by a shared_ptr already, because tick uses weak_from_this. The old
// call is cancelled so that a restart does not leave two chains running.
void CountdownTimer::startTimer() {
    if (secondsLeft(host_) > 0) {
        timeUp_ = false;
    }
    if (nextTick_) {
        nextTick_->cancel();
    }
    tick();
}

void CountdownTimer::tick() {
    // Scheduled before the redraw, because at time-up updateTimerDisplay cancels nextTick_ and
    // would otherwise find it null on the first tick.
    nextTick_ = GameServices::juggler().delayedCall(weak_from_this(), kTickSeconds, [this] { tick(); });
    // Without this check a lost host would read as 0 seconds and put the time up.
    if (host_.expired()) {
        return;
    }
    secondsRemaining_ = secondsLeft(host_);
    updateTimerDisplay();
}

void CountdownTimer::updateTimerDisplay() {
    if (secondsRemaining_ <= 0) {
        secondsRemaining_ = 0;
        timeUp_ = true;
    }
    time_->setText(CountdownText::rewardsIn(secondsRemaining_));
    if (!placed_) {
        // The first text is centred; later ones keep its left edge.
        placed_ = true;
        // Bounds with x = 2 and width 120 give -60 - 2 = -62, so the text spans -60 to 60. Later
        // texts are not centred again, which keeps the line from shifting as its digits change.
        time_->setX(-time_->textBounds().width / 2.0f - time_->textBounds().x);
    }
    if (!timeUp_) {
        return;
    }
    nextTick_->cancel();
    if (!endSequenceStarted_) {
        // Set before the host is called, so a call back into this timer cannot start the sequence
        // twice.
        endSequenceStarted_ = true;
        const auto host = host_.lock();
        if (host && host->tournamentEndSequence) {
            host->tournamentEndSequence();
        }
    }
}

std::string CountdownTimer::timeText() const {
    return time_ ? time_->text() : std::string();
}

void CountdownTimer::destroy() {
    if (nextTick_) {
        nextTick_->cancel();
    }
    host_.reset();
    Sprite::destroy();
}
