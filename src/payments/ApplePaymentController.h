#pragma once

#include <memory>
#include <vector>

#include "engine/events/Subscription.h"
#include "engine/ext/billing/AppStoreBilling.h"
#include "payments/IPaymentController.h"
#include "payments/PriceQuery.h"
#include "payments/PurchaseRoad.h"

// The controller of the Apple App Store build, over the device's billing service. Each
// transaction of a purchase success is journalled, its receipt sent to the game server in
// base64, and the transaction finished on the final verdict, so it never comes back to answer a
// later purchase. Lives for the whole run.
class ApplePaymentController : public IPaymentController {
public:
    ApplePaymentController();

    void makePurchase(const std::string& sku, Callback onSuccess, Callback onError,
                      Callback onPaymentInitiatedSuccess = nullptr) override;
    void getProductDetails(const std::vector<std::string>& skus, Callback onSuccess,
                           Callback onError) override;
    void resumePendingPurchases(Callback onRecoveredCredit) override {
        purchases_.resume(std::move(onRecoveredCredit));
    }

private:
    void onPurchaseSucceeded(const std::vector<engine::AppStoreBilling::Transaction>& transactions);
    void onProductsLoaded(const std::vector<engine::AppStoreBilling::Product>& products);

    std::shared_ptr<engine::AppStoreBilling> service_;
    PurchaseRoad purchases_;
    PriceQuery prices_;
    engine::Subscription listening_;  // last: it goes before what its answers reach
};
