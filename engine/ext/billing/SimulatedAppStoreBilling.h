#pragma once

#include <memory>
#include <string>

#include "engine/ext/billing/AppStoreBilling.h"
#include "engine/ext/billing/ListenerSlot.h"
#include "engine/ext/billing/SimulatedStore.h"

namespace engine {

// The Apple billing service, simulated over a SimulatedStore. Set-up fails until the App Store
// is chosen; after a successful set-up the unfinished transactions come back, all in one
// purchase success.
class SimulatedAppStoreBilling : public AppStoreBilling {
public:
    explicit SimulatedAppStoreBilling(std::unique_ptr<SimulatedStore> store);

    void useAppStore() override { appStoreChosen_ = true; }
    Subscription listen(Listener listener) override { return listener_.listen(std::move(listener)); }
    void setUp() override;
    void loadProducts(const std::vector<std::string>& skus) override;
    void purchase(const std::string& sku) override;
    void finishTransaction(const std::string& transactionId) override;

    SimulatedStore& store() { return *store_; }

private:
    static Transaction transactionOf(const SimulatedPurchase& purchase);
    void answerLater(std::function<void(const Listener&)> answer);

    std::unique_ptr<SimulatedStore> store_;
    ListenerSlot<Listener> listener_;
    bool appStoreChosen_ = false;
};

}  // namespace engine
