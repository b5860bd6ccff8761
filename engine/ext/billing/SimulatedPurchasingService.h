#pragma once

#include <memory>
#include <string>

#include "engine/ext/billing/ListenerSlot.h"
#include "engine/ext/billing/PurchasingService.h"
#include "engine/ext/billing/SimulatedStore.h"

namespace engine {

// The Amazon purchasing service, simulated over a SimulatedStore: the purchase token is the
// base64 form of the store's receipt, and unfulfilled receipts come back, all in one purchase
// success, each time a listener starts listening (once per run, as at the service's creation).
class SimulatedPurchasingService : public PurchasingService {
public:
    SimulatedPurchasingService(std::unique_ptr<SimulatedStore> store, std::string userId);

    Subscription listen(Listener listener) override;
    void getItemData(const std::vector<std::string>& skus) override;
    void purchase(const std::string& sku) override;
    std::string currentUserId() const override { return userId_; }
    void notifyFulfillment(const std::string& receiptId) override;

    SimulatedStore& store() { return *store_; }
    // Signs the player out of the store (or in, with an id).
    void setUserId(std::string userId) { userId_ = std::move(userId); }

private:
    static Receipt receiptOf(const SimulatedPurchase& purchase);
    void answerLater(std::function<void(const Listener&)> answer);

    std::unique_ptr<SimulatedStore> store_;
    std::string userId_;
    ListenerSlot<Listener> listener_;
};

}  // namespace engine
