/*
 * Ties the device's App Store billing to the shared purchase and price roads. The constructor
 * gives the base the calls that finish a transaction and load products, selects the App Store,
 * subscribes and finally starts the set-up. With no service it stops early, and the base fails
 * each request.
 */
#include "payments/ApplePaymentController.h"

#include "AppStore.h"
#include "common/GameServices.h"
#include "engine/crypto/Base64.h"
#include "engine/runtime/Log.h"

namespace {

constexpr std::string_view kTrace = "ApplePaymentController";

using Billing = engine::AppStoreBilling;

std::shared_ptr<Billing> deviceService() {
    engine::BillingServices* billing = GameServices::billing();
    return billing ? billing->appStoreBilling() : nullptr;
}

JournalEntry entryOf(const Billing::Transaction& transaction) {
    // The transaction id is the store reference, which the base passes to finishTransaction after
    // the final verdict.
    return {.store = {},
            .playerId = {},
            .productId = transaction.productId,
            .storeRef = transaction.transactionId,
            .proof = {{"receipt", engine::base64Encode(transaction.receipt)}}};
}

}  // namespace

ApplePaymentController::ApplePaymentController()
    : DeviceStoreController(AppStore::IOS_STORE, deviceService(), &Billing::finishTransaction,
                            &Billing::loadProducts) {
    if (!service_) {
        return;
    }
    service_->useAppStore();
    listening_ = service_->listen(
        {.productsLoaded = [this](const auto& products) { deliverPrices(products, &Billing::Product::id); },
         .productsFailed = [this] { prices_.fail(); },
         .purchaseSucceeded = [this](const auto& transactions) { receiveAll(transactions, entryOf); },
         .purchaseFailed = [this] { purchases_.fail(); },
         .purchaseCancelled = [this] { purchases_.fail(); },
         .setupSucceeded = [] { engine::Log::debug(kTrace, "billing set up"); },
         .setupFailed = [] { engine::Log::debug(kTrace, "billing set-up failed"); }});
    // Set-up starts after the subscription, so its own answer is heard too. That answer is only
    // logged and fails no pending request.
    service_->setUp();
}
