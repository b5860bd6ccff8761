/*
 * Drives the billing extension and turns its events into journal entries and price lists. A
 * finished purchase or an inventory item goes to the purchase road, which calls back with a
 * verdict, and a confirmed one is then consumed. Extension calls that throw are caught here: a
 * price query then fails, while inventory and consumption errors are only logged. On a device
 * without the extension `billing_` stays null and each request is answered with a failure.
 */
#include "payments/GooglePlayPaymentController.h"

#include "AppStore.h"
#include "billing/InAppPurchase.h"
#include "common/GameServices.h"
#include "engine/runtime/Log.h"

namespace {

constexpr std::string_view kTrace = "GooglePlayPaymentController";

// The product id doubles as the store reference, since consumption names a product and not a
// single purchase.
JournalEntry entryOf(const std::string& data, const std::string& signature, const std::string& productId) {
    return {.store = {},
            .playerId = {},
            .productId = productId,
            .storeRef = productId,
            .proof = {{"data", data}, {"signature", signature}}};
}

}  // namespace

GooglePlayPaymentController::GooglePlayPaymentController()
    : purchases_(std::string(AppStore::GOOGLE_PLAY_STORE),
                 [this](const JournalEntry& entry, PurchaseRoad::Verdict verdict,
                        const ReceiptResult& result) { consume(entry, verdict, result); }) {
    if (!InAppPurchase::isSupported()) {
        return;
    }
    billing_ = &InAppPurchase::instance();
    billing_->init(GameServices::settings().text("GOOGLE_PLAY_LICENSE_KEY"));
    billing_->startBillingService();
    listen(*billing_);
}

void GooglePlayPaymentController::listen(InAppPurchase& billing) {
    using Event = InAppPurchaseEvent;
    // Each subscription is kept in the member list, because the listeners have to outlast this
    // method. The handler is moved into its listener, so nothing refers back to the locals here.
    const auto on = [&](std::string_view type, std::function<void(const Event&)> handler) {
        subscriptions_.push_back(billing.addEventListener<Event>(
            std::string(type), [handler = std::move(handler)](Event& event) { handler(event); }));
    };
    // Purchases paid in an earlier run and never consumed wait in the inventory.
    on(Event::BILLING_SETUP_SUCCESS, [this](const Event&) { loadInventory(); });
    on(Event::GET_PRODUCT_DETAILS_COMPLETED, [this](const Event& event) { onProductsLoaded(event); });
    on(Event::GET_PRODUCT_DETAILS_ERROR, [this](const Event&) { prices_.fail(); });
    on(Event::PURCHASE_FINISHED, [this](const Event& event) { onPurchaseFinished(event); });
    on(Event::PURCHASE_ERROR, [this](const Event&) { purchases_.fail(); });
    on(Event::INVENTORY_LOADED, [this](const Event& event) { onInventoryLoaded(event); });
}

void GooglePlayPaymentController::makePurchase(const std::string& sku, Callback onSuccess, Callback onError,
                                               Callback /*onPaymentInitiatedSuccess*/) {
    // The callbacks are registered before the billing check, so the failure below has a caller to
    // answer.
    purchases_.start(sku, std::move(onSuccess), std::move(onError));
    if (!billing_) {
        purchases_.fail();
        return;
    }
    billing_->makePurchase(sku);
}

void GooglePlayPaymentController::getProductDetails(const std::vector<std::string>& skus, Callback onSuccess,
                                                    Callback onError) {
    prices_.start(std::move(onSuccess), std::move(onError));
    if (!billing_) {
        prices_.fail();
        return;
    }
    try {
        billing_->getProductDetails(skus);
    } catch (const engine::ExtensionCallError& error) {
        engine::Log::warning(kTrace, std::string("no price query: ") + error.what());
        prices_.fail();
    }
}

void GooglePlayPaymentController::resumePendingPurchases(Callback onRecoveredCredit) {
    // The callback is in place before the inventory is requested, so a credit recovered from it
    // can be reported.
    purchases_.resume(std::move(onRecoveredCredit));
    if (billing_) {
        loadInventory();
    }
}

void GooglePlayPaymentController::loadInventory() {
    try {
        billing_->getInventory();
    } catch (const engine::ExtensionCallError& error) {
        engine::Log::warning(kTrace, std::string("no inventory: ") + error.what());
    }
}

void GooglePlayPaymentController::onPurchaseFinished(const InAppPurchaseEvent& event) {
    purchases_.receive(entryOf(event.getBase64Data(), event.getBase64Signature(), event.productId));
}

void GooglePlayPaymentController::onInventoryLoaded(const InAppPurchaseEvent& event) {
    for (const PurchasedItem& item : event.purchases) {
        // Inventory items go through recover and not receive, as they may date from an earlier run
        // and need not belong to the purchase now pending.
        purchases_.recover(entryOf(item.base64Data, item.base64Signature, item.productId));
    }
}

void GooglePlayPaymentController::onProductsLoaded(const InAppPurchaseEvent& event) {
    std::vector<std::pair<std::string, std::string>> prices;
    for (const InAppProduct& product : event.getProducts()) {
        prices.emplace_back(product.getProductId(), product.getAmount());
    }
    prices_.deliver(prices);
}

// Called by the purchase road with its verdict. If the entry holds "coins_a" and the server
// credited "coins_b", "coins_b" is consumed; if the server names no product, "coins_a" is.
void GooglePlayPaymentController::consume(const JournalEntry& entry, PurchaseRoad::Verdict verdict,
                                          const ReceiptResult& result) {
    // A refused proof is left with the store, as it was.
    if (verdict != PurchaseRoad::Verdict::Confirmed || !billing_) {
        return;
    }
    try {
        // The server names what it credited; the store event's word is only the fallback.
        billing_->consumePurchase(result.productId.empty() ? entry.storeRef : result.productId);
    } catch (const engine::ExtensionCallError& error) {
        // Still owned: the next inventory check verifies it again (the server answers without
        // paying twice) and consumes it then.
        engine::Log::warning(kTrace, std::string("the consumption waits: ") + error.what());
    }
}
