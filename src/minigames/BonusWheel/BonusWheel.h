#pragma once

#include <memory>
#include <vector>

#include "engine/events/Subscription.h"
#include "minigames/Minigame.h"

namespace engine {
class Button;
class Image;
class Timeline;
}  // namespace engine
class WheelPiece;

// Minigame type 3, "Spin to Win!", and the daily bonus wheel: twelve slots, one slice per option
// in offer order, a pointer on the right. "Spin!" draws the slot, the turns and the landing angle,
// tallies the slice before the wheel moves and submits once the wheel rests. In daily mode there
// is no frame, the wheel's centre is the game's origin and the host reads `winningPiece` after
// its callback.
class BonusWheel : public Minigame {
public:
    static constexpr int kSlots = 12;
    static constexpr float kSlotDegrees = 30.0f;
    static constexpr float kPointerDegrees = 90.0f;
    static constexpr float kPointerDistance = 126.0f;
    static constexpr float kTitleY = 32.0f;
    static constexpr float kTitleHeight = 40.0f;
    static constexpr float kCentreBelowMiddle = 18.0f;
    static constexpr double kDegreesPerSecond = 1400.0;
    static constexpr double kSlowStageFactor = 8.0;
    static constexpr int kLandingSpread = 14;

    BonusWheel(const MinigameInfo& minigameInfo, bool isDailyBonusWheel = false);
    static std::shared_ptr<BonusWheel> create(const MinigameInfo& minigameInfo,
                                              bool isDailyBonusWheel = false);

    // The spin button's handler; only the first call spins.
    void spinWheel();
    // Each frame of the spin: the pointer ticks as a slot border passes it.
    void spinWheelUpdate();
    void spinWheelStopped();

    bool isDailyBonusWheel() const { return isDailyBonusWheel_; }
    // The slice the spin stops on, from the moment it starts; null before, or for a wheel without
    // slices.
    const std::shared_ptr<WheelPiece>& winningPiece() const { return winningPiece_; }
    const std::vector<std::shared_ptr<WheelPiece>>& pieces() const { return pieces_; }
    const std::shared_ptr<engine::Sprite>& sliceLayer() const { return sliceLayer_; }
    const std::shared_ptr<engine::Button>& spinButton() const { return spinButton_; }
    const std::shared_ptr<engine::Image>& pointer() const { return pointer_; }
    int startOffset() const { return startOffset_; }
    bool hasSpun() const { return spun_; }
    int ticks() const { return ticks_; }

    void destroy() override;

private:
    void buildWheel(float centreX, float centreY);
    void fitWheelUnderTitle();
    void addSlices();
    void startPulse();
    void stopWaiting();
    void turn(float totalDegrees, double baseSeconds);
    void tickPointer();

    bool isDailyBonusWheel_;
    int startOffset_ = 0;
    int lastTickValue_ = 999;
    int ticks_ = 0;
    bool spun_ = false;
    std::shared_ptr<engine::Sprite> wheel_;
    std::shared_ptr<engine::Sprite> sliceLayer_;
    std::vector<std::shared_ptr<WheelPiece>> pieces_;
    std::shared_ptr<WheelPiece> winningPiece_;
    std::shared_ptr<engine::Button> spinButton_;
    std::shared_ptr<engine::Image> pointer_;
    std::shared_ptr<engine::Timeline> pulse_;
    engine::Subscription spinTapped_;
};
