#pragma once

#include "payments/IPaymentController.h"

// Stands for a store whose billing service this device lacks: every call gets its error callback
// at once, before it returns, and nothing is left pending. Purchases never pass for done.
class UnavailablePaymentController : public IPaymentController {
public:
    void makePurchase(const std::string& sku, Callback onSuccess, Callback onError,
                      Callback onPaymentInitiatedSuccess = nullptr) override;
    void getProductDetails(const std::vector<std::string>& skus, Callback onSuccess,
                           Callback onError) override;
};
