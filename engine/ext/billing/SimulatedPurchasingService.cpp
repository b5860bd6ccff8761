/*
 * Plays the Amazon store's part over one SimulatedStore, turning its open purchases into receipts.
 * Results are fixed when the request is made and delivered after the delay to the listener of that
 * moment. A receipt leaves the store only through notifyFulfillment, so until then listen
 * announces it again.
 */
#include "engine/ext/billing/SimulatedPurchasingService.h"

#include "engine/crypto/Base64.h"

namespace engine {

SimulatedPurchasingService::SimulatedPurchasingService(std::unique_ptr<SimulatedStore> store,
                                                       std::string userId)
    : store_(std::move(store)), userId_(std::move(userId)) {}

Subscription SimulatedPurchasingService::listen(Listener listener) {
    Subscription handle = listener_.listen(std::move(listener));
    // With nothing open no answer is queued, so a new listener never gets an empty purchase
    // success from here.
    if (!store_->openPurchases().empty()) {
        std::vector<Receipt> unfulfilled;
        for (const auto& purchase : store_->openPurchases()) {
            unfulfilled.push_back(receiptOf(purchase));
        }
        answerLater([unfulfilled](const Listener& l) { callIfSet(l.purchaseSucceeded, unfulfilled); });
    }
    return handle;
}

void SimulatedPurchasingService::getItemData(const std::vector<std::string>& skus) {
    std::vector<Item> items;
    for (const auto& sku : skus) {
        // An unpriced SKU is dropped without a failure, so the list may be shorter than the
        // request, or empty.
        if (const auto price = store_->priceOf(sku)) {
            items.push_back({sku, *price});
        }
    }
    answerLater([items](const Listener& l) { callIfSet(l.itemDataLoaded, items); });
}

void SimulatedPurchasingService::purchase(const std::string& sku) {
    const BillingOutcome outcome = store_->decide(sku);
    // Hold leaves a paid receipt without an answer; it reaches the app through a later listen.
    if (outcome == BillingOutcome::Approve || outcome == BillingOutcome::Hold) {
        const SimulatedPurchase charged = store_->charge(sku);
        if (outcome == BillingOutcome::Approve) {
            answerLater([receipt = receiptOf(charged)](const Listener& l) {
                callIfSet(l.purchaseSucceeded, std::vector<Receipt>{receipt});
            });
        }
        return;
    }
    answerLater([outcome](const Listener& l) {
        // Cancel falls through to purchaseFailed, because this listener has no member for a
        // cancelled purchase.
        callIfSet(outcome == BillingOutcome::InvalidSku     ? l.skuInvalid
                  : outcome == BillingOutcome::AlreadyOwned ? l.alreadyOwned
                                                            : l.purchaseFailed);
    });
}

void SimulatedPurchasingService::notifyFulfillment(const std::string& receiptId) {
    store_->close(receiptId);
}

PurchasingService::Receipt SimulatedPurchasingService::receiptOf(const SimulatedPurchase& purchase) {
    // The receipt id is the order id, which is what lets notifyFulfillment pass it straight to
    // close.
    return {purchase.orderId, purchase.sku, base64Encode(purchase.receipt())};
}

void SimulatedPurchasingService::answerLater(std::function<void(const Listener&)> answer) {
    store_->answerLater([this, answer = std::move(answer)] {
        // Whoever listens when the answer comes hears it.
        if (const auto listener = listener_.current()) {
            answer(*listener);
        }
    });
}

}  // namespace engine
