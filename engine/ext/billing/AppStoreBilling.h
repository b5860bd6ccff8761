#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/events/Subscription.h"

namespace engine {

// The in-app billing service of the Apple build as the game's controller uses it: the choice of
// the App Store, set-up, the product list with price texts, purchases with their transaction
// receipt, and finishing a transaction. A transaction stays unfinished, and comes back as a
// purchase success after every set-up, until the app finishes it. Every answer comes later
// through the one listener, on the game thread.
class AppStoreBilling {
public:
    struct Product {
        std::string id;
        std::string price;  // as the store shows it
    };
    struct Transaction {
        std::string transactionId;
        std::string productId;
        std::string receipt;  // the store's receipt text
    };
    // Each member may be empty; an answer with no listener, or no member for it, reaches nobody.
    struct Listener {
        std::function<void(const std::vector<Product>&)> productsLoaded = nullptr;
        std::function<void()> productsFailed = nullptr;
        std::function<void(const std::vector<Transaction>&)> purchaseSucceeded = nullptr;
        std::function<void()> purchaseFailed = nullptr;
        std::function<void()> purchaseCancelled = nullptr;
        std::function<void()> setupSucceeded = nullptr;
        std::function<void()> setupFailed = nullptr;
    };

    virtual ~AppStoreBilling() = default;

    virtual void useAppStore() = 0;
    // One listener at a time, for as long as the handle lives.
    virtual Subscription listen(Listener listener) = 0;
    virtual void setUp() = 0;
    virtual void loadProducts(const std::vector<std::string>& skus) = 0;
    virtual void purchase(const std::string& sku) = 0;
    virtual void finishTransaction(const std::string& transactionId) = 0;
};

}  // namespace engine
