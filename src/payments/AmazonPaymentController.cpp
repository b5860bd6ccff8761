#include "payments/AmazonPaymentController.h"

#include "AppStore.h"
#include "common/GameServices.h"

namespace {

std::shared_ptr<engine::PurchasingService> deviceService() {
    engine::BillingServices* billing = GameServices::billing();
    return billing ? billing->purchasingService() : nullptr;
}

}  // namespace

AmazonPaymentController::AmazonPaymentController()
    : service_(deviceService()),
      purchases_(std::string(AppStore::AMAZON_STORE),
                 [this](const JournalEntry& entry, PurchaseRoad::Verdict, const ReceiptResult&) {
                     // A final verdict either way: the store stops answering the receipt.
                     if (service_) {
                         service_->notifyFulfillment(entry.storeRef);
                     }
                 }) {
    if (!service_) {
        return;
    }
    listening_ = service_->listen(
        {.itemDataLoaded = [this](const auto& items) { onItemDataLoaded(items); },
         .itemDataFailed = [this] { prices_.fail(); },
         .purchaseSucceeded = [this](const auto& receipts) { onPurchaseSucceeded(receipts); },
         .purchaseFailed = [this] { purchases_.fail(); },
         .skuInvalid = [this] { purchases_.fail(); },
         .alreadyOwned = [this] { purchases_.fail(); }});
}

void AmazonPaymentController::makePurchase(const std::string& sku, Callback onSuccess, Callback onError,
                                           Callback /*onPaymentInitiatedSuccess*/) {
    purchases_.start(sku, std::move(onSuccess), std::move(onError));
    if (!service_) {
        purchases_.fail();
        return;
    }
    service_->purchase(sku);
}

void AmazonPaymentController::getProductDetails(const std::vector<std::string>& skus, Callback onSuccess,
                                                Callback onError) {
    prices_.start(std::move(onSuccess), std::move(onError));
    if (!service_) {
        prices_.fail();
        return;
    }
    service_->getItemData(skus);
}

void AmazonPaymentController::onPurchaseSucceeded(
    const std::vector<engine::PurchasingService::Receipt>& receipts) {
    if (receipts.empty()) {
        purchases_.fail();
        return;
    }
    for (const auto& receipt : receipts) {
        purchases_.receive({.store = {},
                            .playerId = {},
                            .productId = receipt.sku,
                            .storeRef = receipt.receiptId,
                            .proof = {{"purchase_token", receipt.purchaseToken},
                                      {"amazon_user_id", service_->currentUserId()}}});
    }
}

void AmazonPaymentController::onItemDataLoaded(const std::vector<engine::PurchasingService::Item>& items) {
    std::vector<std::pair<std::string, std::string>> prices;
    for (const auto& item : items) {
        prices.emplace_back(item.sku, item.price);
    }
    prices_.deliver(prices);
}
