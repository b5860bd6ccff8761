#pragma once

#include "engine/ext/billing/PurchasingService.h"
#include "payments/DeviceStoreController.h"

// The controller of the Amazon Appstore build, over the store's purchasing service. Every receipt
// of a purchase success is journalled and verified by the game server, and fulfilled with the
// store on the final verdict; the store answers unfulfilled receipts again at the next start.
// Lives for the whole run.
class AmazonPaymentController : public DeviceStoreController<engine::PurchasingService> {
public:
    AmazonPaymentController();
};
