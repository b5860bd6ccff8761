#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "common/EventSubscription.h"
#include "engine/display/Sprite.h"
#include "engine/geom/Point.h"

namespace engine {
class Button;
class TextField;
}  // namespace engine
class ISlotMachine;

// The spin button of the play screen: a tap asks the owner for a spin, a second tap soon after
// switches auto spin on, and any tap while auto spin runs switches it off. It carries the badge
// of the active powerup. Built and owned by the play state, which reads autoSpinEnabled when it is
// ready for the next spin.
class SpinButton : public engine::Sprite {
public:
    static constexpr std::int64_t kDoubleTapMilliseconds = 500;
    static constexpr std::int64_t kAutoSpinOffPause = 1000;
    // Where the last tap time starts: no first tap can count as the second of a double tap.
    static constexpr std::int64_t kNoTapYet = std::numeric_limits<std::int64_t>::min() / 2;
    static constexpr double kCaptionMoveSeconds = 0.1;
    static constexpr double kBadgeDropSeconds = 0.1;
    static constexpr float kBadgeDropY = 50.0f;
    static constexpr float kPowerupCaptionShift = -26.0f;
    static constexpr float kScreenMargin = 4.0f;

    explicit SpinButton(std::weak_ptr<ISlotMachine> slotMachine);
    static std::shared_ptr<SpinButton> create(std::weak_ptr<ISlotMachine> slotMachine);

    std::weak_ptr<ISlotMachine> slotMachine;
    bool autoSpinEnabled() const { return autoSpinEnabled_; }
    std::int64_t lastSpinTime() const { return mLastSpinTime_; }
    const std::string& actionVerb() const { return actionVerb_; }
    engine::Point powerupIconPoint() const { return powerupIconPoint_; }
    float powerupIconScale() const { return powerupIconScale_; }
    // The tinted face; the captions' boxes reach past it.
    const std::shared_ptr<engine::Button>& face() const { return face_; }
    // At (x, y), or as far left and up as it takes to keep the whole face on the screen: the face
    // is wider than the room a narrow screen leaves right of the middle.
    void placeOnScreen(float x, float y);
    const std::shared_ptr<engine::TextField>& mainCaption() const { return mainCaption_; }
    const std::shared_ptr<engine::TextField>& subCaption() const { return subCaption_; }
    const std::shared_ptr<engine::Sprite>& badge() const { return badge_; }

    void hitSpin();
    void destroy() override;

private:
    void subscribe();
    void setAutoSpin(bool enabled);
    void setSpinText();
    void setLayout();
    void layoutPowerupIcon();
    void dropBadge();
    static bool powerupActive();

    std::shared_ptr<engine::Button> face_;
    std::shared_ptr<engine::TextField> mainCaption_;
    std::shared_ptr<engine::TextField> subCaption_;
    std::shared_ptr<engine::Sprite> badge_;
    bool autoSpinEnabled_ = false;
    std::int64_t mLastSpinTime_ = kNoTapYet;
    std::string actionVerb_ = "Tap";
    engine::Point powerupIconPoint_;
    float powerupIconScale_ = 1.0f;
    EventSubscription tapped_;
    EventSubscription powerupArrived_;
    EventSubscription powerupChanged_;
    EventSubscription autoSpinCancel_;
};
