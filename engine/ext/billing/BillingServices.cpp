/*
 * Builds simulated billing from the settings and hands out one service per shop. fromSettings
 * reads the options once; the three getters then create their service on the first call and keep
 * it, so later callers share the same one. Each service gets a store of its own from storeFor, set
 * up alike except for the ledger name.
 */
#include "engine/ext/billing/BillingServices.h"

#include "engine/runtime/Settings.h"

namespace engine {

std::shared_ptr<SimulatedBillingServices> SimulatedBillingServices::fromSettings(
    const Settings& settings, std::shared_ptr<Juggler> juggler, const std::filesystem::path& storageFolder,
    const std::filesystem::path& defaultPriceFile) {
    // Any other value gives null, so callers must check the result before using it.
    if (settings.text("BILLING_SERVICE") != "simulated") {
        return nullptr;
    }
    Options options;
    options.juggler = std::move(juggler);
    options.storageFolder = storageFolder;
    const std::string priceFile = settings.text("BILLING_PRICES_FILE");
    // A price file named in the settings replaces the default one; the two are not merged.
    options.prices = SimulatedStore::readPriceFile(priceFile.empty() ? defaultPriceFile
                                                                     : std::filesystem::path(priceFile));
    // The value already in Options is the fallback, so the default delay is kept in one place.
    options.answerDelaySeconds = settings.real("BILLING_ANSWER_DELAY_SECONDS", options.answerDelaySeconds);
    const std::string outcome = settings.text("BILLING_OUTCOME", "approve");
    const auto known = billingOutcomeFromText(outcome);
    // An unknown outcome throws instead of falling back to approve. The names in the message are
    // written out by hand and must be kept in step with billingOutcomeFromText.
    if (!known) {
        throw SettingsError("BILLING_OUTCOME \"" + outcome +
                            "\" is none of approve, cancel, fail, invalid_sku, already_owned, hold");
    }
    options.outcome = *known;
    return std::make_shared<SimulatedBillingServices>(std::move(options));
}

std::shared_ptr<ExtensionChannel> SimulatedBillingServices::openExtension(std::string_view identifier) {
    // Only the Google Play service is reached by identifier; the other two come through amazon()
    // and apple().
    if (identifier != EXTENSION_IDENTIFIER) {
        return nullptr;
    }
    return googlePlay();
}

std::shared_ptr<SimulatedBillingExtension> SimulatedBillingServices::googlePlay() {
    if (!googlePlay_) {
        googlePlay_ = std::make_shared<SimulatedBillingExtension>(storeFor("google"));
    }
    return googlePlay_;
}

std::shared_ptr<SimulatedPurchasingService> SimulatedBillingServices::amazon() {
    if (!amazon_) {
        amazon_ =
            std::make_shared<SimulatedPurchasingService>(storeFor("amazon"), std::string(STORE_USER_ID));
    }
    return amazon_;
}

std::shared_ptr<SimulatedAppStoreBilling> SimulatedBillingServices::apple() {
    if (!apple_) {
        apple_ = std::make_shared<SimulatedAppStoreBilling>(storeFor("apple"));
    }
    return apple_;
}

std::unique_ptr<SimulatedStore> SimulatedBillingServices::storeFor(std::string ledgerName) const {
    return std::make_unique<SimulatedStore>(
        SimulatedStore::Options{.juggler = options_.juggler,
                                .storageFolder = options_.storageFolder,
                                .ledgerName = std::move(ledgerName),
                                .prices = options_.prices,
                                .answerDelaySeconds = options_.answerDelaySeconds,
                                .outcome = options_.outcome});
}

}  // namespace engine
