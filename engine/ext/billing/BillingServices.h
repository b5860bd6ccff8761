#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/animation/Juggler.h"
#include "engine/ext/billing/AppStoreBilling.h"
#include "engine/ext/billing/ExtensionChannel.h"
#include "engine/ext/billing/PurchasingService.h"
#include "engine/ext/billing/SimulatedAppStoreBilling.h"
#include "engine/ext/billing/SimulatedBillingExtension.h"
#include "engine/ext/billing/SimulatedPurchasingService.h"

namespace engine {

class Settings;

// The stores' billing services this device offers; a device without billing offers none. Each
// service is made once, on first use, and lives as long as this object.
class BillingServices {
public:
    virtual ~BillingServices() = default;

    // The native side of the Android billing extension under that identifier; null when the
    // device has none.
    virtual std::shared_ptr<ExtensionChannel> openExtension(std::string_view identifier) = 0;
    // Null where the Amazon purchasing service cannot be used.
    virtual std::shared_ptr<PurchasingService> purchasingService() = 0;
    // Null where the Apple billing service cannot be used.
    virtual std::shared_ptr<AppStoreBilling> appStoreBilling() = 0;
};

// Every store's service, simulated on this machine (the setting BILLING_SERVICE "simulated").
// Each face keeps its own ledger in the storage folder, so a purchase paid in one run is still
// open in the next.
class SimulatedBillingServices : public BillingServices {
public:
    // The identifier the simulated native side of the Android extension answers to.
    static constexpr std::string_view EXTENSION_IDENTIFIER = "com.vantorra.billing";
    static constexpr std::string_view STORE_USER_ID = "amzn1.account.SIMULATED";

    struct Options {
        std::shared_ptr<Juggler> juggler;
        std::filesystem::path storageFolder;
        SimulatedStore::Prices prices;
        double answerDelaySeconds = 0.5;
        BillingOutcome outcome = BillingOutcome::Approve;
    };

    // The simulated services when BILLING_SERVICE is "simulated", else null (no billing). Reads
    // BILLING_PRICES_FILE (else `defaultPriceFile`), BILLING_ANSWER_DELAY_SECONDS and
    // BILLING_OUTCOME; throws SettingsError for an outcome it does not know and
    // std::runtime_error for a price file it cannot read.
    static std::shared_ptr<SimulatedBillingServices> fromSettings(
        const Settings& settings, std::shared_ptr<Juggler> juggler,
        const std::filesystem::path& storageFolder, const std::filesystem::path& defaultPriceFile);

    explicit SimulatedBillingServices(Options options) : options_(std::move(options)) {}

    std::shared_ptr<ExtensionChannel> openExtension(std::string_view identifier) override;
    std::shared_ptr<PurchasingService> purchasingService() override { return amazon(); }
    std::shared_ptr<AppStoreBilling> appStoreBilling() override { return apple(); }

    // The faces themselves, for tests that steer them.
    std::shared_ptr<SimulatedBillingExtension> googlePlay();
    std::shared_ptr<SimulatedPurchasingService> amazon();
    std::shared_ptr<SimulatedAppStoreBilling> apple();

private:
    std::unique_ptr<SimulatedStore> storeFor(std::string ledgerName) const;

    Options options_;
    std::shared_ptr<SimulatedBillingExtension> googlePlay_;
    std::shared_ptr<SimulatedPurchasingService> amazon_;
    std::shared_ptr<SimulatedAppStoreBilling> apple_;
};

}  // namespace engine
