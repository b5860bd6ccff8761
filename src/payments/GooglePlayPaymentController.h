#pragma once

#include <vector>

#include "billing/InAppPurchaseEvent.h"
#include "engine/events/Subscription.h"
#include "payments/IPaymentController.h"
#include "payments/PriceQuery.h"
#include "payments/PurchaseRoad.h"

class InAppPurchase;

// The controller of the Google Play build, over the Android billing extension. Every purchase is
// confirmed by the game server before anyone hears of it, and only a confirmed purchase is
// consumed, which lets the player buy the same product again. Purchases the store still holds
// unconsumed (a verdict or a consumption that never came) are read from the inventory at set-up
// and on resume, and verified again. Lives for the whole run.
class GooglePlayPaymentController : public IPaymentController {
public:
    // Sets the extension up when the device has it, with the licensing key of the setting
    // GOOGLE_PLAY_LICENSE_KEY.
    GooglePlayPaymentController();

    void makePurchase(const std::string& sku, Callback onSuccess, Callback onError,
                      Callback onPaymentInitiatedSuccess = nullptr) override;
    void getProductDetails(const std::vector<std::string>& skus, Callback onSuccess,
                           Callback onError) override;
    void resumePendingPurchases(Callback onRecoveredCredit) override;

private:
    void listen(InAppPurchase& billing);
    void loadInventory();
    void onPurchaseFinished(const InAppPurchaseEvent& event);
    void onInventoryLoaded(const InAppPurchaseEvent& event);
    void onProductsLoaded(const InAppPurchaseEvent& event);
    void consume(const JournalEntry& entry, PurchaseRoad::Verdict verdict, const ReceiptResult& result);

    InAppPurchase* billing_ = nullptr;
    PurchaseRoad purchases_;
    PriceQuery prices_;
    std::vector<engine::Subscription> subscriptions_;
};
