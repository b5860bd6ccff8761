#pragma once

#include <cstdint>
#include <memory>

#include "engine/geom/Point.h"
#include "engine/runtime/Lifetime.h"

namespace engine {
class Sprite;
class TextField;
class Timeline;
}  // namespace engine

// A spin's win flying from the reels into the player's row: the amount on a black box grows in
// over the reel window, rises, and lands where the row shows its amount (or flies off upward once
// the tournament's time is up), with the powerup's badge flying in to multiply it first. The
// landing broadcasts "PROCESS_LEADERBOARD_DATA", which lets the panel take the spin's rows. The
// player's row owns the flight; a flight stopped before it lands broadcasts nothing.
class LeaderboardWinFlight {
public:
    static constexpr double kGrowSeconds = 0.3;
    static constexpr double kRiseSeconds = 1.0;
    static constexpr float kRise = 20.0f;
    static constexpr double kMoveSeconds = 0.4;
    static constexpr double kShrinkSeconds = 0.2;
    static constexpr double kPlainFlightSeconds = 1.4;
    static constexpr double kBadgeStart = 0.3;
    static constexpr double kBadgeSeconds = 0.3;
    static constexpr float kBadgeStartScale = 5.0f;
    static constexpr double kPopSeconds = 0.2;
    static constexpr float kPopScale = 1.5f;
    static constexpr double kBadgeFadeAt = 2.4;
    static constexpr double kBadgeFadeSeconds = 0.2;
    static constexpr double kExpeditedSpeed = 1.5;
    // Where the amount stands on a row, and how far a flight goes up when there is no time left.
    static constexpr engine::Point kRowTarget{180.0f, 20.0f};
    static constexpr float kTimeUpRise = 100.0f;

    struct Plan {
        std::int64_t winAmount = 0;
        double duration = kPlainFlightSeconds;
        int multiplierUsed = 0;  // the powerup id the server applied; 0 for none
        bool tourneyTimeUp = false;
    };

    // Starts at once, on top of `row`.
    LeaderboardWinFlight(engine::Sprite& row, const Plan& plan);
    ~LeaderboardWinFlight();
    LeaderboardWinFlight(const LeaderboardWinFlight&) = delete;
    LeaderboardWinFlight& operator=(const LeaderboardWinFlight&) = delete;

    // From now on the rest of the flight runs faster (a new spin started); the badge's pop keeps
    // its pace.
    void expedite();
    // Ends the flight where it stands and takes the label and badge away, without a broadcast.
    void stop();
    bool isFlying() const { return label_ != nullptr; }
    // What the label shows now; empty once it has landed.
    std::string labelText() const;
    bool hasBadge() const { return badge_ != nullptr; }
    // Where the label stands in the row; the origin once it has landed.
    engine::Point labelPosition() const;
    double timeScale() const;

private:
    void buildLabel(std::int64_t amount, engine::Point start, engine::Sprite& row);
    void flyBadge(const std::string& powerupType, engine::Point labelStart, engine::Sprite& row);
    void badgeLanded();
    void land();
    void removeBadge();
    engine::Point timeUpTarget(engine::Point start, const engine::Sprite& row) const;

    std::int64_t winAmount_ = 0;
    float labelHalfWidth_ = 0;
    float labelHalfHeight_ = 0;
    std::shared_ptr<engine::Sprite> label_;
    std::shared_ptr<engine::TextField> amount_;
    std::shared_ptr<engine::Sprite> badge_;
    std::shared_ptr<engine::Timeline> timeline_;
    engine::Lifetime alive_;
};
