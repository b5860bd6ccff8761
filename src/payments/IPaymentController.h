#pragma once

#include <functional>
#include <string>
#include <vector>

// The store-neutral purchase interface the store screens talk to. Each operation keeps one
// pending pair of callbacks: a new call replaces the pair, so an earlier caller is never
// answered, and an answer with no pair pending reaches nobody. Callbacks may run inside the call.
class IPaymentController {
public:
    using Callback = std::function<void()>;

    virtual ~IPaymentController() = default;

    // Buys one unit of the product. onSuccess runs once the game server has confirmed the purchase
    // (balance and stocks are then in UserInfo); onError when the store or the server said no, or
    // the device has no billing. A payment that completes later would take
    // onPaymentInitiatedSuccess; no store of ours does that.
    virtual void makePurchase(const std::string& sku, Callback onSuccess, Callback onError,
                              Callback onPaymentInitiatedSuccess = nullptr) = 0;
    // Asks the store for the price texts, writes each into PaymentHelper, then runs onSuccess.
    virtual void getProductDetails(const std::vector<std::string>& skus, Callback onSuccess,
                                   Callback onError) = 0;
    // Has the game server verify what paid purchases are left over from earlier (a reply that
    // never came, a game that died between charge and answer), for the signed-in player. The
    // lobby calls it after its first load of a run. From then on `onRecoveredCredit` runs each
    // time the server credits a purchase that no caller waits for (recovered, or confirmed after
    // its caller gave up), so a screen can show the new balance. Stores that keep nothing do
    // nothing.
    virtual void resumePendingPurchases(Callback onRecoveredCredit = nullptr) { (void)onRecoveredCredit; }
};
