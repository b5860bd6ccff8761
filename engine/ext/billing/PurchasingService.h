#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/events/Subscription.h"

namespace engine {

// The Amazon Appstore's in-app purchasing service as the game's controller uses it: item data
// with price texts, purchase by SKU, receipts with a purchase token, the signed-in store user,
// and the fulfilment that tells the store a receipt has been delivered. Every answer comes later
// through the one listener, on the game thread.
class PurchasingService {
public:
    struct Item {
        std::string sku;
        std::string price;  // as the store shows it
    };
    struct Receipt {
        std::string receiptId;
        std::string sku;
        std::string purchaseToken;  // the proof the game server checks
    };
    // Each member may be empty; an answer with no listener, or no member for it, reaches nobody.
    struct Listener {
        std::function<void(const std::vector<Item>&)> itemDataLoaded = nullptr;
        std::function<void()> itemDataFailed = nullptr;
        std::function<void(const std::vector<Receipt>&)> purchaseSucceeded = nullptr;
        std::function<void()> purchaseFailed = nullptr;
        std::function<void()> skuInvalid = nullptr;
        // The player owns the item already; outside what the controller's first version knew.
        std::function<void()> alreadyOwned = nullptr;
    };

    virtual ~PurchasingService() = default;

    // One listener at a time, for as long as the handle lives. Receipts whose fulfilment never
    // came are answered again as a purchase success once a listener is there.
    virtual Subscription listen(Listener listener) = 0;
    virtual void getItemData(const std::vector<std::string>& skus) = 0;
    virtual void purchase(const std::string& sku) = 0;
    // Empty when no one is signed in to the store.
    virtual std::string currentUserId() const = 0;
    // The receipt is delivered: the store stops answering it.
    virtual void notifyFulfillment(const std::string& receiptId) = 0;
};

}  // namespace engine
