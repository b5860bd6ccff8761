/*
 * Sends both calls to one helper, which logs the refusal and runs the error callback if there is
 * one. The SKUs and the other callbacks are unnamed parameters because nothing here uses them.
 */
#include "payments/UnavailablePaymentController.h"

#include "engine/runtime/Log.h"

namespace {

void refuse(const IPaymentController::Callback& onError) {
    engine::Log::debug("UnavailablePaymentController", "no billing service on this device");
    if (onError) {
        onError();
    }
}

}  // namespace

void UnavailablePaymentController::makePurchase(const std::string& /*sku*/, Callback /*onSuccess*/,
                                                Callback onError, Callback /*onPaymentInitiatedSuccess*/) {
    refuse(onError);
}

void UnavailablePaymentController::getProductDetails(const std::vector<std::string>& /*skus*/,
                                                     Callback /*onSuccess*/, Callback onError) {
    refuse(onError);
}
