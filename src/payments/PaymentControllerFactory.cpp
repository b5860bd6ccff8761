#include "payments/PaymentControllerFactory.h"

#include <stdexcept>
#include <string>

#include "AppStore.h"
#include "engine/runtime/Log.h"
#include "payments/MockPaymentController.h"
#include "payments/UnavailablePaymentController.h"

PaymentControllerFactory::PaymentControllerFactory() {
    throw std::logic_error(std::string(CONSTRUCTION_MESSAGE));
}

IPaymentController& PaymentControllerFactory::GetPaymentController() {
    static const std::unique_ptr<IPaymentController> controller =
        createPaymentController(kindForStore(AppStore::CURRENT_STORE()));
    return *controller;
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
    return Kind::Mock;
}

std::unique_ptr<IPaymentController> PaymentControllerFactory::createPaymentController(Kind kind) {
    if (kind == Kind::Mock) {
        return std::make_unique<MockPaymentController>();
    }
    // This build carries no billing extension for the real stores yet: their purchases fail
    // honestly instead of passing for done.
    engine::Log::warning("PaymentControllerFactory", "no billing service for this store in this build");
    return std::make_unique<UnavailablePaymentController>();
}
