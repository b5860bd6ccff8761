#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ext/billing/ExtensionChannel.h"
#include "engine/ext/billing/SimulatedStore.h"

namespace engine {

// The native side of the Android billing extension, simulated: the functions "init",
// "startBillingService", "getProductDetails", "makePurchase", "consumePurchase" and
// "getInventory", answered with the extension's status kinds and JSON payloads. A purchase stays
// owned until it is consumed, and an owned SKU cannot be bought again; "getInventory" lists the
// owned purchases with the `data` and `signature` their verification needs.
class SimulatedBillingExtension : public ExtensionChannel {
public:
    explicit SimulatedBillingExtension(std::unique_ptr<SimulatedStore> store);

    void call(const std::string& function, const std::optional<std::string>& argument) override;
    void setStatusHandler(StatusHandler handler) override { handler_ = std::move(handler); }

    SimulatedStore& store() { return *store_; }
    // Consumption refused by the native side from now on (a store that cannot be reached).
    void setConsumptionFails(bool fails) { consumptionFails_ = fails; }

private:
    void startBillingService();
    void getProductDetails(const std::string& skusJson);
    void makePurchase(const std::string& sku);
    void consumePurchase(const std::string& productId);
    void getInventory();
    std::string signatureOf(const std::string& data) const;
    nlohmann::json purchasePayload(const SimulatedPurchase& purchase) const;
    void answerLater(std::string kind, std::string payload = {});

    std::unique_ptr<SimulatedStore> store_;
    StatusHandler handler_;
    std::string publicKey_;
    bool started_ = false;
    bool consumptionFails_ = false;
};

}  // namespace engine
