#pragma once

#include <functional>
#include <memory>

#include "common/EventSubscription.h"
#include "engine/display/Sprite.h"

namespace engine {
class Button;
class Image;
class TextField;
}  // namespace engine
class WheelManager;

// The "Powerups" button of the machine's heads-up display: a red plate on its corner counts the
// powerups the player holds, a tap asks the play state to open the selection, the plate hops when
// a spin starts with powerups in stock but none active, and after a spin the active powerup is
// switched off once its stock has run out. The play state builds it with the machine's layout and
// destroys it when the machine is left; it holds the reels weakly, only to know whether they turn.
class PowerupButton : public engine::Sprite {
public:
    static constexpr float kBadgeFromRight = 13.0f;
    static constexpr float kBadgeFromTop = 9.0f;
    static constexpr float kCaptionShiftWithBadge = 14.0f;
    static constexpr float kCaptionRaise = 2.0f;
    static constexpr float kHopHeight = 10.0f;
    static constexpr double kHopStepSeconds = 0.1;

    PowerupButton(std::function<void()> powerupButtonTouched, std::weak_ptr<WheelManager> wheelManager);
    static std::shared_ptr<PowerupButton> create(std::function<void()> powerupButtonTouched,
                                                 std::weak_ptr<WheelManager> wheelManager) {
        return std::make_shared<PowerupButton>(std::move(powerupButtonTouched), std::move(wheelManager));
    }

    // Narrower than the picture when the controls beside it leave less room; never wider.
    void fitWidth(float width);
    // A spin has started.
    void onHandlePull();
    // The reels have stopped and the stocks of the spin's reply are shown.
    void evaluateActivePowerupQuantity();

    const std::shared_ptr<engine::Button>& button() const { return button_; }
    const std::shared_ptr<engine::TextField>& caption() const { return caption_; }
    const std::shared_ptr<engine::Sprite>& stockBadge() const { return stockBadge_; }
    const std::shared_ptr<engine::TextField>& stockCount() const { return stockCount_; }

    void destroy() override;

private:
    void buildStockBadge();
    void update();
    void layout();

    std::function<void()> powerupButtonTouched_;
    std::weak_ptr<WheelManager> wheelManager_;
    std::shared_ptr<engine::Button> button_;
    std::shared_ptr<engine::TextField> caption_;
    std::shared_ptr<engine::Sprite> stockBadge_;
    std::shared_ptr<engine::Image> plate_;
    std::shared_ptr<engine::TextField> stockCount_;
    engine::Subscription tapped_;
    EventSubscription purchased_;
    EventSubscription countUpdate_;
    EventSubscription spinStop_;
};
