#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/EventSubscription.h"
#include "engine/display/Sprite.h"
#include "engine/runtime/Lifetime.h"

namespace engine {
class Button;
class TextField;
}  // namespace engine

// One powerup kind in the selection: its badge, the stock the player holds and one button that
// reads "Cancel" for the active kind, "Use" for a kind in stock and "Get" otherwise. The stock is
// read when the item is built and each time it restyles, on "POWERUP_CHANGED" and
// "POWERUP_PURCHASED". The selection owns its four items and destroys them with itself.
class PowerupSelectionItem : public engine::Sprite {
public:
    static constexpr float kStockLabelBelowBadge = 50.0f;
    static constexpr float kButtonTopBelowBadge = 70.0f;
    static constexpr float kCaptionRaise = 2.0f;
    static constexpr double kSheenDelay = 0.6;

    struct Style {
        const char* caption;
        const char* face;  // the packaged button picture
        std::uint32_t tint;
        std::uint32_t captionColor;
        std::string_view captionFont;
    };

    // `chosen` gets the type the tap asks for: "MULTIPLIER_NONE" on the active kind, else its own.
    PowerupSelectionItem(std::string powerupType, std::function<void(const std::string&)> chosen);
    static std::shared_ptr<PowerupSelectionItem> create(std::string powerupType,
                                                        std::function<void(const std::string&)> chosen);

    // The style for a kind: the active one cancels, one in stock is used, any other is bought.
    static Style styleFor(bool active, std::int64_t stock);

    // The button's sheen starts a moment later and repeats while the button is on screen.
    void addSheen();
    void restyle();

    const std::string& powerupType() const { return powerupType_; }
    std::int64_t stock() const { return stock_; }
    const std::shared_ptr<engine::Sprite>& badge() const { return badge_; }
    const std::shared_ptr<engine::TextField>& stockLabel() const { return stockLabel_; }
    const std::shared_ptr<engine::Button>& button() const { return button_; }
    const std::shared_ptr<engine::TextField>& buttonCaption() const { return caption_; }

    void destroy() override;

private:
    void build();
    void onTapped();

    std::string powerupType_;
    std::function<void(const std::string&)> chosen_;
    std::int64_t stock_ = 0;
    std::shared_ptr<engine::Sprite> badge_;
    std::shared_ptr<engine::TextField> stockLabel_;
    std::shared_ptr<engine::Button> button_;
    std::shared_ptr<engine::TextField> caption_;
    engine::Subscription tapped_;
    EventSubscription powerupChanged_;
    EventSubscription powerupPurchased_;
    engine::Lifetime alive_;
};
