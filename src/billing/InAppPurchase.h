#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "billing/IInAppPurchase.h"
#include "engine/events/EventDispatcher.h"
#include "engine/ext/billing/ExtensionChannel.h"
#include "engine/runtime/Lifetime.h"

// The game's half of the Android billing extension: each operation calls a native function,
// and each status answer of the native side becomes an InAppPurchaseEvent dispatched here
// (listeners subscribe by type). One per run, created on first use; it owns the channel to the
// native side, opened under the setting BILLING_EXTENSION_ID.
class InAppPurchase : public engine::EventDispatcher, public IInAppPurchase {
    class SingletonLock;

public:
    static constexpr std::string_view UNSUPPORTED_MESSAGE =
        "In App Purchase extension is not supported on this platform.";

    // Whether the device has the extension's native side to talk to.
    static bool isSupported();
    // Throws std::runtime_error with UNSUPPORTED_MESSAGE when the native side cannot be reached.
    static InAppPurchase& instance();
    // Closes the channel, so the next use opens one on the newly installed services.
    static void resetForTests();

    InAppPurchase(const SingletonLock* lock, std::shared_ptr<engine::ExtensionChannel> channel);
    ~InAppPurchase() override;

    void init(const std::string& publicKey) override;
    // A native call that fails is written to the trace and answered as a purchase error on the
    // next frame, so the purchase waiting for it hears back.
    void makePurchase(const std::string& productId) override;
    void consumePurchase(const std::string& productId) override;
    void startBillingService() override;
    void getInventory() override;
    void getProductDetails(const std::vector<std::string>& productSkus) override;

    // What the wrapper does with one status answer of the native side.
    void onStatus(const std::string& kind, const std::string& payload);

private:
    void dispatchTyped(std::string_view type);

    std::shared_ptr<engine::ExtensionChannel> channel_;
    engine::Lifetime lifetime_;
};
