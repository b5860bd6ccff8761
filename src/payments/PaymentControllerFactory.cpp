/*
 * Chooses the payment controller for the current store and keeps the single instance that callers
 * share. The first request maps the store name to a kind, builds that controller and holds it;
 * later requests get the same object. Tests can put their own controller in the same slot.
 */
#include "payments/PaymentControllerFactory.h"

#include <stdexcept>
#include <string>

#include "AppStore.h"
#include "engine/runtime/Log.h"
#include "payments/AmazonPaymentController.h"
#include "payments/ApplePaymentController.h"
#include "payments/GooglePlayPaymentController.h"
#include "payments/MockPaymentController.h"
#include "payments/UnavailablePaymentController.h"

namespace {

std::unique_ptr<IPaymentController>& held() {
    static std::unique_ptr<IPaymentController> controller;
    return controller;
}

}  // namespace

PaymentControllerFactory::PaymentControllerFactory() {
    throw std::logic_error(std::string(CONSTRUCTION_MESSAGE));
}

IPaymentController& PaymentControllerFactory::GetPaymentController() {
    // An installed test controller fills the slot, so the store name is then not even looked up.
    if (!held()) {
        held() = createPaymentController(kindForStore(AppStore::CURRENT_STORE()));
    }
    return *held();
}

void PaymentControllerFactory::resetForTests() {
    // This destroys the controller, so references handed out earlier must no longer be used. The
    // next request builds a new one.
    held().reset();
}

void PaymentControllerFactory::installForTests(std::unique_ptr<IPaymentController> controller) {
    // Replaces and destroys the previous controller. Installing null empties the slot, as a reset
    // does.
    held() = std::move(controller);
}

PaymentControllerFactory::Kind PaymentControllerFactory::kindForStore(std::string_view storeName) {
    if (storeName == AppStore::GOOGLE_PLAY_STORE) {
        return Kind::GooglePlay;
    }
    if (storeName == AppStore::AMAZON_STORE) {
        return Kind::Amazon;
    }
    if (storeName == AppStore::IOS_STORE) {
        return Kind::Apple;
    }
    if (storeName == AppStore::MOCK_STORE) {
        return Kind::Mock;
    }
    // The mock would report every purchase done without anyone paying or the server crediting.
    engine::Log::error("PaymentControllerFactory",
                       "no store is named \"" + std::string(storeName) + "\": purchases are unavailable");
    return Kind::Unavailable;
}

std::unique_ptr<IPaymentController> PaymentControllerFactory::createPaymentController(Kind kind) {
    switch (kind) {
        case Kind::GooglePlay:
            return std::make_unique<GooglePlayPaymentController>();
        case Kind::Amazon:
            return std::make_unique<AmazonPaymentController>();
        case Kind::Apple:
            return std::make_unique<ApplePaymentController>();
        case Kind::Mock:
            return std::make_unique<MockPaymentController>();
        case Kind::Unavailable:
            // Leaves the switch for the return below, which also catches a value outside the enum,
            // so the result is never null.
            break;
    }
    return std::make_unique<UnavailablePaymentController>();
}
