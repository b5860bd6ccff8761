/*
 * Wraps the billing extension's channel in one shared object and turns its status reports into
 * typed events. Requests go out by function name; answers arrive in onStatus as a kind and a text
 * payload, and are dispatched either bare or filled from the parsed JSON. The wrapper is built on
 * first use and needs an open channel, so ask isSupported before calling instance.
 */
#include "billing/InAppPurchase.h"

#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "billing/InAppPurchaseEvent.h"
#include "common/GameServices.h"
#include "common/SingletonAccess.h"
#include "engine/runtime/Log.h"

namespace {

constexpr std::string_view kTrace = "InAppPurchase";

std::unique_ptr<InAppPurchase>& held() {
    static std::unique_ptr<InAppPurchase> wrapper;
    return wrapper;
}

std::shared_ptr<engine::ExtensionChannel> openChannel() {
    engine::BillingServices* billing = GameServices::billing();
    if (billing == nullptr) {
        // Null means that billing is not available: isSupported reports false and instance throws.
        return nullptr;
    }
    return billing->openExtension(GameServices::settings().text("BILLING_EXTENSION_ID"));
}

std::string textOf(const nlohmann::json& entry, const char* name) {
    const auto found = entry.find(name);
    // A missing member, one that is not a string and an entry that is not an object all give an
    // empty text, so a price sent as the number 5 arrives as "".
    return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The entries of a list member; empty when the payload has no such list.
nlohmann::json entriesOf(const nlohmann::json& payload, const char* name) {
    if (!payload.is_object() || !payload.contains(name) || !(*payload.find(name)).is_array()) {
        return nlohmann::json::array();
    }
    return payload[name];
}

// What an answer carrying data becomes when its payload cannot be read: its kind's error, or an
// empty inventory. None for the kinds that carry no data.
std::optional<std::string_view> errorKindOf(std::string_view kind) {
    if (kind == InAppPurchaseEvent::GET_PRODUCT_DETAILS_COMPLETED) {
        return InAppPurchaseEvent::GET_PRODUCT_DETAILS_ERROR;
    }
    if (kind == InAppPurchaseEvent::PURCHASE_FINISHED) {
        return InAppPurchaseEvent::PURCHASE_ERROR;
    }
    if (kind == InAppPurchaseEvent::INVENTORY_LOADED) {
        return InAppPurchaseEvent::INVENTORY_LOADED;
    }
    return std::nullopt;
}

// onStatus lets through only the kinds that errorKindOf names, so the last branch stands for
// INVENTORY_LOADED. A new kind with data needs a case in both functions.
InAppPurchaseEvent eventFromPayload(std::string_view kind, const nlohmann::json& payload) {
    InAppPurchaseEvent event(kind);
    if (kind == InAppPurchaseEvent::GET_PRODUCT_DETAILS_COMPLETED) {
        std::vector<InAppProduct> products;
        for (const auto& entry : entriesOf(payload, "products")) {
            products.emplace_back(textOf(entry, "productId"), textOf(entry, "title"), textOf(entry, "price"));
        }
        event.setProducts(std::move(products));
    } else if (kind == InAppPurchaseEvent::PURCHASE_FINISHED) {
        event.base64data = textOf(payload, "data");
        event.base64signature = textOf(payload, "signature");
        event.productId = textOf(payload, "productId");
    } else {
        for (const auto& entry : entriesOf(payload, "purchases")) {
            event.purchases.push_back(
                {textOf(entry, "data"), textOf(entry, "signature"), textOf(entry, "productId")});
        }
    }
    return event;
}

}  // namespace

class InAppPurchase::SingletonLock {};

bool InAppPurchase::isSupported() {
    // Without a wrapper this opens a channel just to learn whether it can and lets go of it again;
    // instance opens its own.
    return held() != nullptr || openChannel() != nullptr;
}

InAppPurchase& InAppPurchase::instance() {
    if (!held()) {
        // The slot is filled only after the channel has opened, so a failed call leaves it empty
        // and a later one tries again.
        auto channel = openChannel();
        if (!channel) {
            throw std::runtime_error(std::string(UNSUPPORTED_MESSAGE));
        }
        static const SingletonLock lock;
        held() = std::make_unique<InAppPurchase>(&lock, std::move(channel));
    }
    return *held();
}

void InAppPurchase::resetForTests() {
    held().reset();
}

InAppPurchase::InAppPurchase(const SingletonLock* lock, std::shared_ptr<engine::ExtensionChannel> channel)
    : channel_(std::move(channel)) {
    requireSingletonLock(lock);
    // The handler captures a bare this, so it must not stay on the channel longer than the wrapper
    // lives.
    channel_->setStatusHandler(
        [this](const std::string& kind, const std::string& payload) { onStatus(kind, payload); });
}

InAppPurchase::~InAppPurchase() {
    // The channel is shared and may outlive the wrapper; a report arriving later would otherwise
    // run on a destroyed object.
    channel_->setStatusHandler(nullptr);
}

void InAppPurchase::init(const std::string& publicKey) {
    channel_->call("init", publicKey);
}

void InAppPurchase::makePurchase(const std::string& productId) {
    // Only this request turns a failed call into an event; the others let ExtensionCallError reach
    // their caller.
    try {
        channel_->call("makePurchase", productId);
    } catch (const engine::ExtensionCallError&) {
        engine::Log::debug("error purchasing");
        // The error is raised from the juggler, not from inside makePurchase, so the caller has
        // returned before its listeners run. The lifetime token drops it if the wrapper is gone by
        // then.
        GameServices::juggler().delayedCall(lifetime_.token(), 0.0,
                                            [this] { dispatchTyped(InAppPurchaseEvent::PURCHASE_ERROR); });
    }
}

void InAppPurchase::consumePurchase(const std::string& productId) {
    channel_->call("consumePurchase", productId);
}

void InAppPurchase::startBillingService() {
    channel_->call("startBillingService", std::nullopt);
}

void InAppPurchase::getInventory() {
    channel_->call("getInventory", std::nullopt);
}

void InAppPurchase::getProductDetails(const std::vector<std::string>& productSkus) {
    // The channel takes a single text, so the list travels as a JSON array: a and b become
    // ["a","b"], and an empty list becomes [].
    channel_->call("getProductDetails", nlohmann::json(productSkus).dump());
}

void InAppPurchase::onStatus(const std::string& kind, const std::string& payload) {
    // These kinds are passed on with their payload unread.
    if (kind == InAppPurchaseEvent::BILLING_SETUP_SUCCESS || kind == InAppPurchaseEvent::PURCHASE_ERROR ||
        kind == InAppPurchaseEvent::GET_PRODUCT_DETAILS_ERROR) {
        dispatchTyped(kind);
        return;
    }
    const auto errorKind = errorKindOf(kind);
    if (!errorKind) {
        return;  // BILLING_SETUP_ERROR and kinds the wrapper does not know
    }
    // With exceptions switched off, text that does not parse gives a discarded value. That is not
    // an object either, so one test catches both broken text and valid JSON of another shape, such
    // as a bare list.
    const auto document = nlohmann::json::parse(payload, nullptr, false);
    if (!document.is_object()) {
        // The payload may hold a proof: its kind is all the trace gets.
        engine::Log::warning(kTrace, "the answer " + kind + " carries no JSON object");
        // Listeners still get an answer: an unreadable PURCHASE_FINISHED reaches them as
        // PURCHASE_ERROR.
        dispatchTyped(*errorKind);
        return;
    }
    InAppPurchaseEvent event = eventFromPayload(kind, document);
    dispatchEvent(event);
}

void InAppPurchase::dispatchTyped(std::string_view type) {
    InAppPurchaseEvent event(type);
    dispatchEvent(event);
}
