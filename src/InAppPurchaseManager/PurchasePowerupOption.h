#pragma once

#include <functional>
#include <memory>

#include "GameConstants.h"
#include "InAppPurchaseManager/ProductInformation.h"
#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"
#include "engine/runtime/Lifetime.h"

namespace engine {
class Button;
class TextField;
}  // namespace engine

// One package of the store screen: a yellow button with the coin (credits) or the powerup badge,
// the amount, and the store's price text at the right. A tap hands the package to the screen.
// The store screen owns its options and destroys them with itself.
class PurchasePowerupOption : public engine::Sprite {
public:
    using Selected = std::function<void(const ProductInformation& product)>;

    // A yellow tint turns the slate face olive: the store's buttons have a yellow face of their
    // own, and dark captions without the stroke that would blur them on it.
    static constexpr const char* kButtonFace = "button_blank_wide_yellow";
    static constexpr std::uint32_t kCaptionColor = GameConstants::COLOR_GREY_DARK;
    static constexpr double kSheenDelaySeconds = 0.6;

    PurchasePowerupOption(ProductInformation product, Selected onOptionSelected);
    static std::shared_ptr<PurchasePowerupOption> create(ProductInformation product,
                                                         Selected onOptionSelected) {
        return std::make_shared<PurchasePowerupOption>(std::move(product), std::move(onOptionSelected));
    }

    // The sheen sweeps over the button 0.6 s from now; size 2 is the wide one, which comes back
    // every 6 s while the option is on screen.
    void addSheenForSize(int forSize = 1);

    const ProductInformation& product() const { return product_; }
    const std::shared_ptr<engine::Button>& button() const { return button_; }
    const std::shared_ptr<engine::TextField>& amountLabel() const { return amount_; }
    const std::shared_ptr<engine::TextField>& priceLabel() const { return price_; }

    void destroy() override;

private:
    void addPicture();
    void addLabels();

    ProductInformation product_;
    Selected onOptionSelected_;
    std::shared_ptr<engine::Button> button_;
    std::shared_ptr<engine::TextField> amount_;
    std::shared_ptr<engine::TextField> price_;
    engine::Subscription pressed_;
    engine::Lifetime sheen_;
};
