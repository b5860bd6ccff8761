#pragma once

#include "payments/IPaymentController.h"

// The controller of builds without a store: every purchase succeeds at once without reaching a
// store or the game server (so balance and stocks stay as they were), and price queries succeed
// at once without adding prices.
class MockPaymentController : public IPaymentController {
public:
    void makePurchase(const std::string& sku, Callback onSuccess, Callback onError,
                      Callback onPaymentInitiatedSuccess = nullptr) override;
    void getProductDetails(const std::vector<std::string>& skus, Callback onSuccess,
                           Callback onError) override;
};
