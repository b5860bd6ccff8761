#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/Sprite.h"

namespace engine {
class DelayedCall;
class TextField;
}  // namespace engine
struct TournamentHost;

// The panel's heading: "Winnings in all Machines" over the time left to the tournament's
// rewards, redrawn every second; at time-up it stops and starts the play state's end sequence,
// once. Built and destroyed by the panel; a new tournament gets a new panel and so a new one.
class CountdownTimer : public engine::Sprite {
public:
    static constexpr double kTickSeconds = 1.0;

    explicit CountdownTimer(std::weak_ptr<TournamentHost> host);
    static std::shared_ptr<CountdownTimer> create(std::weak_ptr<TournamentHost> host) {
        return std::make_shared<CountdownTimer>(std::move(host));
    }

    // Restarts the ticks. Time that already ran out stays up: a restart then neither clears
    // `timeUp` nor runs the end sequence again.
    void startTimer();
    bool timeUp() const { return timeUp_; }
    std::string timeText() const;

    void destroy() override;

private:
    void tick();
    void updateTimerDisplay();

    std::weak_ptr<TournamentHost> host_;
    std::int64_t secondsRemaining_ = 0;
    bool timeUp_ = false;
    bool endSequenceStarted_ = false;
    bool placed_ = false;
    std::shared_ptr<engine::TextField> caption_;
    std::shared_ptr<engine::TextField> time_;
    std::shared_ptr<engine::DelayedCall> nextTick_;
};
