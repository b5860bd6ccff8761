#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Juggler.h"
#include "engine/ext/billing/BillingOutcome.h"
#include "engine/runtime/Lifetime.h"

namespace engine {

class LocalObject;

// One paid purchase the store still holds open: not yet consumed, fulfilled or finished.
struct SimulatedPurchase {
    std::string orderId;  // unique across runs and devices
    std::string sku;

    // The store's proof: a JSON object with `orderId` and `productId`.
    std::string receipt() const;
};

// The heart of the simulated billing service that stands in for the stores on this machine:
// local price texts per SKU, the outcome of each purchase, and the purchases the player paid for
// and the app has not yet closed, kept in the storage folder so that they outlive the run, as a
// store's own records do. Its answers reach the app later, on the juggler after a delay, never
// inside the call that asked. Each store face owns one.
class SimulatedStore {
public:
    using Prices = std::map<std::string, std::string, std::less<>>;

    struct Options {
        std::shared_ptr<Juggler> juggler;     // where the answers wait out their delay
        std::filesystem::path storageFolder;  // empty: nothing outlives the run
        std::string ledgerName;               // one ledger per store face
        Prices prices;
        double answerDelaySeconds = 0.5;
        BillingOutcome outcome = BillingOutcome::Approve;  // for purchases with none queued
    };

    // The price file: one JSON object of SKU → price text as the store shows it. Throws
    // std::runtime_error naming the file when it cannot be read or holds anything else.
    static Prices readPriceFile(const std::filesystem::path& file);

    explicit SimulatedStore(Options options);
    ~SimulatedStore();
    SimulatedStore(const SimulatedStore&) = delete;
    SimulatedStore& operator=(const SimulatedStore&) = delete;

    std::optional<std::string> priceOf(std::string_view sku) const;

    // Outcomes for the next purchases, in order; once used up, the default applies again.
    void queueOutcome(BillingOutcome outcome);
    // The outcome of a purchase of `sku` now: an unpriced SKU is invalid; else the next queued
    // outcome, else the default.
    BillingOutcome decide(std::string_view sku);

    // The player pays: the purchase is open, on disk, from here on, whether or not its answer
    // ever reaches the app.
    SimulatedPurchase charge(const std::string& sku);
    const std::vector<SimulatedPurchase>& openPurchases() const { return open_; }
    std::optional<SimulatedPurchase> openPurchaseOf(std::string_view sku) const;
    // Consumed, fulfilled or finished; false when no such purchase is open.
    bool close(std::string_view orderId);

    // Runs the answer after the delay unless the store is gone by then.
    void answerLater(std::function<void()> answer);

private:
    void load();
    void save();

    Options options_;
    std::deque<BillingOutcome> queued_;
    std::vector<SimulatedPurchase> open_;
    std::unique_ptr<LocalObject> ledger_;
    Lifetime lifetime_;
};

}  // namespace engine
