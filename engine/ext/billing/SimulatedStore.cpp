/*
 * Keeps the list of paid but unclosed purchases in memory and mirrors it to a ledger on disk. The
 * constructor loads the ledger; charge and close change the list and then save it whole. A store
 * face asks decide for an outcome first and calls charge only if the purchase is to be paid, since
 * charge itself checks neither price nor outcome. Answers go through answerLater, tied to the
 * store's lifetime.
 */
#include "engine/ext/billing/SimulatedStore.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/runtime/Log.h"
#include "engine/storage/LocalObject.h"

namespace engine {

namespace {

constexpr std::string_view kLedgerObject = "SimulatedBilling";

// Joins four random numbers in hex without padding, so draws of 31, 255, 16 and 1 give
// SIM-1f-ff-10-1. Uniqueness rests on chance; the ledger is not consulted.
std::string freshOrderId() {
    std::random_device device;
    std::ostringstream id;
    id << "SIM";
    for (int i = 0; i < 4; ++i) {
        id << '-' << std::hex << device();
    }
    return id.str();
}

}  // namespace

std::string SimulatedPurchase::receipt() const {
    return nlohmann::json{{"orderId", orderId}, {"productId", sku}}.dump();
}

SimulatedStore::Prices SimulatedStore::readPriceFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("cannot read the price file " + file.string());
    }
    // Malformed JSON does not throw here but yields a discarded value, which the object check
    // below turns into the error that names the file.
    const auto document = nlohmann::json::parse(in, nullptr, false);
    if (!document.is_object()) {
        throw std::runtime_error("the price file " + file.string() + " is not one JSON object");
    }
    Prices prices;
    for (const auto& [sku, price] : document.items()) {
        if (!price.is_string()) {
            throw std::runtime_error("the price file " + file.string() + " gives " + sku +
                                     " a price that is not a text");
        }
        prices.emplace(sku, price.get<std::string>());
    }
    return prices;
}

SimulatedStore::SimulatedStore(Options options) : options_(std::move(options)) {
    // Without a folder ledger_ stays null, which load and save take as a sign to do nothing.
    if (!options_.storageFolder.empty()) {
        ledger_ = std::make_unique<LocalObject>(options_.storageFolder, std::string(kLedgerObject));
    }
    load();
}

// Defined here because the header only declares LocalObject, and destroying the unique_ptr needs
// the complete type.
SimulatedStore::~SimulatedStore() = default;

std::optional<std::string> SimulatedStore::priceOf(std::string_view sku) const {
    const auto found = options_.prices.find(sku);
    if (found == options_.prices.end()) {
        return std::nullopt;
    }
    return found->second;
}

void SimulatedStore::queueOutcome(BillingOutcome outcome) {
    queued_.push_back(outcome);
}

BillingOutcome SimulatedStore::decide(std::string_view sku) {
    // An unpriced SKU returns before the queue is touched: with Cancel queued, it gives InvalidSku
    // and the next priced SKU still gets Cancel.
    if (!priceOf(sku)) {
        return BillingOutcome::InvalidSku;
    }
    if (queued_.empty()) {
        return options_.outcome;
    }
    const BillingOutcome next = queued_.front();
    queued_.pop_front();
    return next;
}

SimulatedPurchase SimulatedStore::charge(const std::string& sku) {
    SimulatedPurchase purchase{freshOrderId(), sku};
    open_.push_back(purchase);
    save();
    return purchase;
}

std::optional<SimulatedPurchase> SimulatedStore::openPurchaseOf(std::string_view sku) const {
    const auto found =
        std::find_if(open_.begin(), open_.end(), [&](const SimulatedPurchase& p) { return p.sku == sku; });
    if (found == open_.end()) {
        return std::nullopt;
    }
    // Returned as a copy, so the caller can pass its order id to close, which erases the stored
    // one.
    return *found;
}

bool SimulatedStore::close(std::string_view orderId) {
    const auto found = std::find_if(open_.begin(), open_.end(),
                                    [&](const SimulatedPurchase& p) { return p.orderId == orderId; });
    if (found == open_.end()) {
        return false;
    }
    open_.erase(found);
    save();
    return true;
}

void SimulatedStore::answerLater(std::function<void()> answer) {
    // The faces capture their own pointer in these answers and rely on the lifetime token to drop
    // them once the store, which they own, is gone.
    options_.juggler->delayedCall(lifetime_.token(), options_.answerDelaySeconds, std::move(answer));
}

void SimulatedStore::load() {
    if (!ledger_) {
        return;
    }
    const auto stored = ledger_->read(options_.ledgerName);
    // A missing entry, as on the first run, or one that is not text starts the store empty without
    // a warning.
    if (!stored || !std::holds_alternative<std::string>(*stored)) {
        return;
    }
    const auto document = nlohmann::json::parse(std::get<std::string>(*stored), nullptr, false);
    if (!document.is_array()) {
        Log::warning("SimulatedStore", "the ledger " + options_.ledgerName + " is damaged; it starts empty");
        return;
    }
    for (const auto& entry : document) {
        // Entries with a missing or empty id or SKU are skipped, as purchases are looked up by
        // these two.
        if (entry.is_object() && entry.value("orderId", "") != "" && entry.value("sku", "") != "") {
            open_.push_back({entry["orderId"].get<std::string>(), entry["sku"].get<std::string>()});
        }
    }
}

void SimulatedStore::save() {
    if (!ledger_) {
        return;
    }
    nlohmann::json document = nlohmann::json::array();
    // These two fields are enough, because receipt is built from them alone and so gives the same
    // text after a restart.
    for (const auto& purchase : open_) {
        document.push_back({{"orderId", purchase.orderId}, {"sku", purchase.sku}});
    }
    // A failed write is only logged: the purchase list in memory stands, and the next change
    // writes it out in full again.
    if (const auto status = ledger_->write(options_.ledgerName, document.dump()); !status.ok()) {
        Log::error("SimulatedStore", "cannot keep the ledger " + options_.ledgerName + ": " + status.error);
    }
}

}  // namespace engine
