/*
 * Answers both requests with immediate success and contacts no store, so a purchase leaves only a
 * debug line behind.
 */
#include "payments/MockPaymentController.h"

#include "engine/runtime/Log.h"

void MockPaymentController::makePurchase(const std::string& sku, Callback onSuccess, Callback /*onError*/,
                                         Callback /*onPaymentInitiatedSuccess*/) {
    engine::Log::debug("MockPaymentController", "purchase of " + sku + " succeeds without a store");
    // The callback runs before this call returns, so callers need their state ready beforehand.
    if (onSuccess) {
        onSuccess();
    }
}

void MockPaymentController::getProductDetails(const std::vector<std::string>& /*skus*/, Callback onSuccess,
                                              Callback /*onError*/) {
    if (onSuccess) {
        onSuccess();
    }
}
