#pragma once

#include <memory>

#include "PurchaseBundle/BundleInfo.h"
#include "dialogs/ModalDialog.h"

class BalanceManager;
class BundleContentsRow;
class CoinFlyOut;

namespace engine {
class Button;
}

// "Success" for a bought sale bundle: it ends the sale as it opens, shows what the bundle held and
// flies its credits into the balance bar. The owner of the bundle sale screen (the play state or
// the lobby) adds it over its screen, outside any dialog queue, with its own balance bar, which
// the dialog holds weakly and lets go of in destroy.
class DialogPurchaseBundleComplete : public ModalDialog {
public:
    static constexpr float kBackgroundOpacity = 0.2f;
    static constexpr float kTitleY = -80.0f;
    static constexpr float kContentsY = -20.0f;
    static constexpr float kButtonAboveBottom = 10.0f;

    DialogPurchaseBundleComplete(const BundleInfo& bundle,
                                 const std::shared_ptr<BalanceManager>& balanceManager);
    static std::shared_ptr<DialogPurchaseBundleComplete> create(
        const BundleInfo& bundle, const std::shared_ptr<BalanceManager>& balanceManager = nullptr) {
        return std::make_shared<DialogPurchaseBundleComplete>(bundle, balanceManager);
    }
    ~DialogPurchaseBundleComplete() override;

    const std::shared_ptr<BundleContentsRow>& contents() const { return contents_; }
    const std::shared_ptr<engine::Button>& sweetButton() const { return sweet_; }

    void destroy() override;

private:
    void build(const BundleInfo& bundle);
    void onSweet();

    std::weak_ptr<BalanceManager> balanceManager_;
    std::unique_ptr<CoinFlyOut> flyOut_;
    std::shared_ptr<BundleContentsRow> contents_;
    std::shared_ptr<engine::Button> sweet_;
    engine::Subscription sweetTapped_;
};
