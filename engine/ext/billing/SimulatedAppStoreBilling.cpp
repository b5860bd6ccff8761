/*
 * Plays the Apple store's part on top of one SimulatedStore. A request works out its result at
 * once, captures it by value and hands it to answerLater, which looks up the listener only when
 * the store's delay has passed. Purchases stay open in the store until finishTransaction closes
 * them, and useAppStore followed by setUp brings the leftover ones back to the app.
 */
#include "engine/ext/billing/SimulatedAppStoreBilling.h"

namespace engine {

SimulatedAppStoreBilling::SimulatedAppStoreBilling(std::unique_ptr<SimulatedStore> store)
    : store_(std::move(store)) {}

void SimulatedAppStoreBilling::setUp() {
    if (!appStoreChosen_) {
        answerLater([](const Listener& l) { callIfSet(l.setupFailed); });
        return;
    }
    // The list is taken now, so a transaction finished during the delay is still in the answer.
    std::vector<Transaction> unfinished;
    for (const auto& purchase : store_->openPurchases()) {
        unfinished.push_back(transactionOf(purchase));
    }
    answerLater([unfinished](const Listener& l) {
        callIfSet(l.setupSucceeded);
        if (!unfinished.empty()) {
            callIfSet(l.purchaseSucceeded, unfinished);
        }
    });
}

void SimulatedAppStoreBilling::loadProducts(const std::vector<std::string>& skus) {
    std::vector<Product> products;
    for (const auto& sku : skus) {
        if (const auto price = store_->priceOf(sku)) {
            products.push_back({sku, *price});
        }
    }
    answerLater([products](const Listener& l) { callIfSet(l.productsLoaded, products); });
}

void SimulatedAppStoreBilling::purchase(const std::string& sku) {
    const BillingOutcome outcome = store_->decide(sku);
    // Hold charges the player as Approve does but sends no answer; the purchase first shows up in
    // the next successful setUp.
    if (outcome == BillingOutcome::Approve || outcome == BillingOutcome::Hold) {
        const SimulatedPurchase charged = store_->charge(sku);
        if (outcome == BillingOutcome::Approve) {
            answerLater([transaction = transactionOf(charged)](const Listener& l) {
                callIfSet(l.purchaseSucceeded, std::vector<Transaction>{transaction});
            });
        }
        return;
    }
    answerLater([outcome](const Listener& l) {
        // Every other outcome but Cancel, an unpriced SKU included, ends as purchaseFailed.
        callIfSet(outcome == BillingOutcome::Cancel ? l.purchaseCancelled : l.purchaseFailed);
    });
}

void SimulatedAppStoreBilling::finishTransaction(const std::string& transactionId) {
    store_->close(transactionId);
}

AppStoreBilling::Transaction SimulatedAppStoreBilling::transactionOf(const SimulatedPurchase& purchase) {
    return {purchase.orderId, purchase.sku, purchase.receipt()};
}

void SimulatedAppStoreBilling::answerLater(std::function<void(const Listener&)> answer) {
    store_->answerLater([this, answer = std::move(answer)] {
        if (const auto listener = listener_.current()) {
            answer(*listener);
        }
    });
}

}  // namespace engine
