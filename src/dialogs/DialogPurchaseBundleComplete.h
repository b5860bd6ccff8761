#pragma once

#include <memory>

#include "PurchaseBundle/BundleInfo.h"
#include "dialogs/PurchaseResultPanel.h"

class BalanceManager;
class BundleContentsRow;

// "Success" for a bought sale bundle: it ends the sale as it opens, shows what the bundle held and
// flies its credits into the balance bar. The owner of the bundle sale screen (the play state or
// the lobby) adds it over its screen, outside any dialog queue, with its own balance bar (see
// PurchaseResultPanel for the frame, the bar and "Sweet!").
class DialogPurchaseBundleComplete : public PurchaseResultPanel {
public:
    static constexpr float kContentsY = -20.0f;

    DialogPurchaseBundleComplete(const BundleInfo& bundle,
                                 const std::shared_ptr<BalanceManager>& balanceManager);
    static std::shared_ptr<DialogPurchaseBundleComplete> create(
        const BundleInfo& bundle, const std::shared_ptr<BalanceManager>& balanceManager = nullptr) {
        return std::make_shared<DialogPurchaseBundleComplete>(bundle, balanceManager);
    }

    const std::shared_ptr<BundleContentsRow>& contents() const { return contents_; }

    void destroy() override;

private:
    std::shared_ptr<BundleContentsRow> contents_;
};
