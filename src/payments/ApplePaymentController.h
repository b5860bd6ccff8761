#pragma once

#include "engine/ext/billing/AppStoreBilling.h"
#include "payments/DeviceStoreController.h"

// The controller of the Apple App Store build, over the device's billing service. Each
// transaction of a purchase success is journalled, its receipt sent to the game server in
// base64, and the transaction finished on the final verdict, so it never comes back to answer a
// later purchase. Lives for the whole run.
class ApplePaymentController : public DeviceStoreController<engine::AppStoreBilling> {
public:
    ApplePaymentController();
};
