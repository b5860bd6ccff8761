#pragma once

#include <memory>
#include <vector>

#include "engine/events/Subscription.h"
#include "engine/ext/billing/PurchasingService.h"
#include "payments/IPaymentController.h"
#include "payments/PriceQuery.h"
#include "payments/PurchaseRoad.h"

// The controller of the Amazon Appstore build, over the store's purchasing service. Every receipt
// of a purchase success is journalled and verified by the game server, and fulfilled with the
// store on the final verdict; the store answers unfulfilled receipts again at the next start.
// Lives for the whole run.
class AmazonPaymentController : public IPaymentController {
public:
    AmazonPaymentController();

    void makePurchase(const std::string& sku, Callback onSuccess, Callback onError,
                      Callback onPaymentInitiatedSuccess = nullptr) override;
    void getProductDetails(const std::vector<std::string>& skus, Callback onSuccess,
                           Callback onError) override;
    void resumePendingPurchases(Callback onRecoveredCredit) override {
        purchases_.resume(std::move(onRecoveredCredit));
    }

private:
    void onPurchaseSucceeded(const std::vector<engine::PurchasingService::Receipt>& receipts);
    void onItemDataLoaded(const std::vector<engine::PurchasingService::Item>& items);

    std::shared_ptr<engine::PurchasingService> service_;
    PurchaseRoad purchases_;
    PriceQuery prices_;
    engine::Subscription listening_;  // last: it goes before what its answers reach
};
