#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "dialogs/ModalDialog.h"
#include "engine/geom/Point.h"
#include "engine/runtime/Lifetime.h"

namespace engine {
class Button;
class TextField;
}  // namespace engine
class DialogPurchaseResult;
class PowerupSelectionItem;
class PurchasePowerupScreen;
struct ProductInformation;
struct StoreScreenDelegate;

// The play screen's "Choose Powerups": the four powerups side by side, each to use, cancel or buy.
// Using one makes it active and flies its badge onto the spin button before the dialog closes;
// buying one opens its store inside this dialog and celebrates the purchase here. The play state
// opens it from the powerup button and is told when it closes, so the next tap opens a new one.
class PowerupSelection : public ModalDialog {
public:
    static constexpr float kItemSpacing = 90.0f;
    static constexpr float kItemsY = 25.0f;
    static constexpr float kTitleY = -80.0f;
    static constexpr float kCloseInset = 10.0f;
    static constexpr double kFlightSeconds = 0.5;
    static constexpr double kPopPause = 0.5;
    static constexpr double kPopGrowSeconds = 0.5;
    static constexpr double kPopShrinkAt = 1.0;
    static constexpr double kPopShrinkSeconds = 0.5;
    static constexpr float kPopScale = 1.4f;
    static constexpr std::array<const char*, 4> kPowerupTypes = {"MULTIPLIER_X2", "MULTIPLIER_X3",
                                                                 "MULTIPLIER_X4", "MULTIPLIER_X5"};

    // What the play state answers; it drops the selection when told it is closing.
    struct Owner {
        // The spin button's badge spot, in stage coordinates, and the badge's scale there.
        std::function<engine::Point()> getSpinButtonPoint;
        std::function<float()> getSpinButtonScale;
        std::function<void()> powerupSelectionIsClosing;
    };

    explicit PowerupSelection(Owner owner);
    static std::shared_ptr<PowerupSelection> create(Owner owner);

    void powerupSelected(const std::string& powerupType);
    // The store for a kind without stock, over the whole screen, inside this dialog.
    void powerupAddButtonTouched(const std::string& powerupType);
    // The store screen opened here reports a purchase: its result shows inside this dialog, and
    // once "Success" has closed, the bought item pops and every item shows the new stocks.
    void purchaseCompleted(const ProductInformation& product, bool initiated = false);
    std::shared_ptr<PowerupSelectionItem> selectionItemFromProductType(const std::string& powerupType) const;

    bool isSelectionClosing() const { return closing_; }
    const std::array<std::shared_ptr<PowerupSelectionItem>, 4>& items() const { return items_; }
    const std::shared_ptr<engine::Button>& closeButton() const { return close_; }
    const std::shared_ptr<engine::Sprite>& flyingBadge() const { return flyingBadge_; }
    // Null while none is open here.
    const std::shared_ptr<PurchasePowerupScreen>& store() const { return store_; }
    const std::shared_ptr<DialogPurchaseResult>& purchaseResult() const { return purchaseResult_; }

    void destroy() override;

private:
    void build();
    void addItems();
    void choose(const std::string& powerupType);
    void flyBadge(const PowerupSelectionItem& item);
    void closeSelection();
    // A dialog of this one's over the whole screen, though this one's content sits at its centre.
    void openInside(const std::shared_ptr<ModalDialog>& dialog);
    void popPurchasedItem(const std::string& powerupType);
    void answerStoreScreens();

    Owner owner_;
    bool closing_ = false;
    std::array<std::shared_ptr<PowerupSelectionItem>, 4> items_;
    std::shared_ptr<engine::TextField> title_;
    std::shared_ptr<engine::Button> close_;
    std::shared_ptr<engine::Sprite> flyingBadge_;
    std::shared_ptr<PurchasePowerupScreen> store_;
    std::shared_ptr<DialogPurchaseResult> purchaseResult_;
    std::shared_ptr<StoreScreenDelegate> storeAnswers_;
    engine::Subscription closeTapped_;
    engine::Lifetime alive_;
};
