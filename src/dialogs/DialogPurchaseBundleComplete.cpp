#include "dialogs/DialogPurchaseBundleComplete.h"

#include <vector>

#include "PurchaseBundle/BundleContentsRow.h"
#include "UserInfo.h"

DialogPurchaseBundleComplete::DialogPurchaseBundleComplete(
    const BundleInfo& bundle, const std::shared_ptr<BalanceManager>& balanceManager)
    : PurchaseResultPanel("Success", balanceManager) {
    // The sale is over the moment it is bought, however soon this dialog closes. The contents are
    // copied first: the bundle handed over may be the player model's own sale.
    const std::vector<BundleInfoItem> contents = bundle.contents();
    UserInfo::getInstance().bundleSale.reset();
    contents_ = BundleContentsRow::create(contents);
    contents_->setY(kContentsY);
    addChild(contents_);
    if (const auto credits = contents_->creditsPoint()) {
        flyCoins(CoinFlyOutSettings::bundle({credits->x, credits->y + kContentsY}),
                 contents_->creditsAmount());
    }
}

void DialogPurchaseBundleComplete::destroy() {
    contents_.reset();
    PurchaseResultPanel::destroy();
}
