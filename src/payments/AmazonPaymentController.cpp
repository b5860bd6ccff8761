/*
 * Feeds the answers of the purchasing service into the shared purchase and price roads. The
 * constructor names the two service calls the base needs, one to fulfil a receipt and one to load
 * prices, then subscribes. Without a service it subscribes to nothing, and the base fails each
 * request.
 */
#include "payments/AmazonPaymentController.h"

#include "AppStore.h"
#include "common/GameServices.h"

namespace {

using Service = engine::PurchasingService;

std::shared_ptr<Service> deviceService() {
    engine::BillingServices* billing = GameServices::billing();
    return billing ? billing->purchasingService() : nullptr;
}

}  // namespace

AmazonPaymentController::AmazonPaymentController()
    : DeviceStoreController(AppStore::AMAZON_STORE, deviceService(), &Service::notifyFulfillment,
                            &Service::getItemData) {
    if (!service_) {
        return;
    }
    // The purchase listener keeps a copy of this lambda after the constructor returns, so it
    // captures `this` and no locals. The user id is read when a receipt arrives.
    const auto entryOf = [this](const Service::Receipt& receipt) -> JournalEntry {
        return {.store = {},
                .playerId = {},
                .productId = receipt.sku,
                .storeRef = receipt.receiptId,
                .proof = {{"purchase_token", receipt.purchaseToken},
                          {"amazon_user_id", service_->currentUserId()}}};
    };
    listening_ = service_->listen(
        {.itemDataLoaded = [this](const auto& items) { deliverPrices(items, &Service::Item::sku); },
         .itemDataFailed = [this] { prices_.fail(); },
         .purchaseSucceeded = [this, entryOf](const auto& receipts) { receiveAll(receipts, entryOf); },
         .purchaseFailed = [this] { purchases_.fail(); },
         .skuInvalid = [this] { purchases_.fail(); },
         .alreadyOwned = [this] { purchases_.fail(); }});
}
