#pragma once

#include <string>
#include <utility>
#include <vector>

#include "payments/PendingPair.h"

// The price road all three store controllers share: the pending price pair, and the price texts
// that come back, written into PaymentHelper whether or not anyone still waits.
class PriceQuery {
public:
    using Callback = IPaymentController::Callback;

    PriceQuery();
    void start(Callback onSuccess, Callback onError) {
        pair_.replace(std::move(onSuccess), std::move(onError));
    }
    void deliver(const std::vector<std::pair<std::string, std::string>>& skuPrices);
    void fail() { pair_.fail(); }

private:
    PendingPair pair_;
};
