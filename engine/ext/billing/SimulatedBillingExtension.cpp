/*
 * Acts as the native end of a text channel: call picks a handler by function name, the handler
 * works on the SimulatedStore, and the result returns after the delay as a status kind with a JSON
 * payload. The calls have an order: "init" supplies the key, "startBillingService" needs that key,
 * and the rest throw until the service has started. The key also goes into the signature sent with
 * each purchase.
 */
#include "engine/ext/billing/SimulatedBillingExtension.h"

#include "engine/crypto/Base64.h"
#include "engine/crypto/Md5.h"

namespace engine {

SimulatedBillingExtension::SimulatedBillingExtension(std::unique_ptr<SimulatedStore> store)
    : store_(std::move(store)) {}

void SimulatedBillingExtension::call(const std::string& function,
                                     const std::optional<std::string>& argument) {
    const std::string text = argument.value_or("");
    if (function == "init") {
        publicKey_ = text;
    } else if (function == "startBillingService") {
        startBillingService();
    } else if (!started_) {
        throw ExtensionCallError("the billing service is not started; " + function + " cannot run");
    } else if (function == "getProductDetails") {
        getProductDetails(text);
    } else if (function == "makePurchase") {
        makePurchase(text);
    } else if (function == "consumePurchase") {
        consumePurchase(text);
    } else if (function == "getInventory") {
        getInventory();
    } else {
        throw ExtensionCallError("the billing extension has no function " + function);
    }
}

void SimulatedBillingExtension::startBillingService() {
    // A store refuses an app that cannot check its own purchases.
    started_ = !publicKey_.empty();
    answerLater(started_ ? "BILLING_SETUP_SUCCESS" : "BILLING_SETUP_ERROR");
}

void SimulatedBillingExtension::getProductDetails(const std::string& skusJson) {
    // With exceptions turned off, malformed or empty text parses to a discarded value, which is no
    // array and so takes the error answer.
    const auto skus = nlohmann::json::parse(skusJson, nullptr, false);
    if (!skus.is_array()) {
        answerLater("GET_PRODUCT_DETAILS_ERROR");
        return;
    }
    nlohmann::json products = nlohmann::json::array();
    for (const auto& sku : skus) {
        if (!sku.is_string()) {
            continue;
        }
        // Unpriced SKUs are left out; the answer is still COMPLETED, with an empty list if none
        // has a price.
        if (const auto price = store_->priceOf(sku.get<std::string>())) {
            products.push_back({{"productId", sku}, {"title", sku}, {"price", *price}});
        }
    }
    answerLater("GET_PRODUCT_DETAILS_COMPLETED", nlohmann::json{{"products", products}}.dump());
}

void SimulatedBillingExtension::makePurchase(const std::string& sku) {
    // The outcome is drawn before ownership is checked, so buying an owned, priced SKU still uses
    // up a queued one: with Cancel, Approve queued, Approve is left for the next purchase.
    BillingOutcome outcome = store_->decide(sku);
    if (store_->openPurchaseOf(sku)) {
        outcome = BillingOutcome::AlreadyOwned;
    }
    if (outcome != BillingOutcome::Approve && outcome != BillingOutcome::Hold) {
        answerLater("PURCHASE_ERROR");
        return;
    }
    // A held purchase is charged too but gets no status answer; only "getInventory" reveals it.
    const SimulatedPurchase purchase = store_->charge(sku);
    if (outcome == BillingOutcome::Approve) {
        answerLater("PURCHASE_FINISHED", purchasePayload(purchase).dump());
    }
}

void SimulatedBillingExtension::consumePurchase(const std::string& productId) {
    // Thrown before the store is touched, so the purchase stays owned and can be consumed later.
    if (consumptionFails_) {
        throw ExtensionCallError("the store cannot be reached to consume a purchase");
    }
    // The app names a product while the store closes by order id, hence the lookup; a product that
    // is not owned is ignored.
    if (const auto owned = store_->openPurchaseOf(productId)) {
        store_->close(owned->orderId);
    }
}

void SimulatedBillingExtension::getInventory() {
    nlohmann::json purchases = nlohmann::json::array();
    for (const auto& purchase : store_->openPurchases()) {
        purchases.push_back(purchasePayload(purchase));
    }
    answerLater("INVENTORY_LOADED", nlohmann::json{{"purchases", purchases}}.dump());
}

std::string SimulatedBillingExtension::signatureOf(const std::string& data) const {
    return base64Encode(md5Hex(publicKey_ + data));
}

nlohmann::json SimulatedBillingExtension::purchasePayload(const SimulatedPurchase& purchase) const {
    // The very text that is signed is also sent, since any difference in its bytes would give
    // another signature.
    const std::string data = purchase.receipt();
    return {{"data", data}, {"signature", signatureOf(data)}, {"productId", purchase.sku}};
}

void SimulatedBillingExtension::answerLater(std::string kind, std::string payload) {
    store_->answerLater([this, kind = std::move(kind), payload = std::move(payload)] {
        if (handler_) {
            handler_(kind, payload);
        }
    });
}

}  // namespace engine
