#include "payments/ApplePaymentController.h"

#include "AppStore.h"
#include "common/GameServices.h"
#include "engine/crypto/Base64.h"
#include "engine/runtime/Log.h"

namespace {

constexpr std::string_view kTrace = "ApplePaymentController";

std::shared_ptr<engine::AppStoreBilling> deviceService() {
    engine::BillingServices* billing = GameServices::billing();
    return billing ? billing->appStoreBilling() : nullptr;
}

}  // namespace

ApplePaymentController::ApplePaymentController()
    : service_(deviceService()),
      purchases_(std::string(AppStore::IOS_STORE),
                 [this](const JournalEntry& entry, PurchaseRoad::Verdict, const ReceiptResult&) {
                     if (service_) {
                         service_->finishTransaction(entry.storeRef);
                     }
                 }) {
    if (!service_) {
        return;
    }
    service_->useAppStore();
    listening_ = service_->listen(
        {.productsLoaded = [this](const auto& products) { onProductsLoaded(products); },
         .productsFailed = [this] { prices_.fail(); },
         .purchaseSucceeded = [this](const auto& transactions) { onPurchaseSucceeded(transactions); },
         .purchaseFailed = [this] { purchases_.fail(); },
         .purchaseCancelled = [this] { purchases_.fail(); },
         .setupSucceeded = [] { engine::Log::debug(kTrace, "billing set up"); },
         .setupFailed = [] { engine::Log::debug(kTrace, "billing set-up failed"); }});
    service_->setUp();
}

void ApplePaymentController::makePurchase(const std::string& sku, Callback onSuccess, Callback onError,
                                          Callback /*onPaymentInitiatedSuccess*/) {
    purchases_.start(sku, std::move(onSuccess), std::move(onError));
    if (!service_) {
        purchases_.fail();
        return;
    }
    service_->purchase(sku);
}

void ApplePaymentController::getProductDetails(const std::vector<std::string>& skus, Callback onSuccess,
                                               Callback onError) {
    prices_.start(std::move(onSuccess), std::move(onError));
    if (!service_) {
        prices_.fail();
        return;
    }
    service_->loadProducts(skus);
}

void ApplePaymentController::onPurchaseSucceeded(
    const std::vector<engine::AppStoreBilling::Transaction>& transactions) {
    if (transactions.empty()) {
        purchases_.fail();
        return;
    }
    for (const auto& transaction : transactions) {
        purchases_.receive({.store = {},
                            .playerId = {},
                            .productId = transaction.productId,
                            .storeRef = transaction.transactionId,
                            .proof = {{"receipt", engine::base64Encode(transaction.receipt)}}});
    }
}

void ApplePaymentController::onProductsLoaded(const std::vector<engine::AppStoreBilling::Product>& products) {
    std::vector<std::pair<std::string, std::string>> prices;
    for (const auto& product : products) {
        prices.emplace_back(product.id, product.price);
    }
    prices_.deliver(prices);
}
