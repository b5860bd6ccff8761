#pragma once

#include "payments/IPaymentController.h"

// Once per run, after the lobby's first load, the store controller has the game server verify
// the paid purchases left over from earlier runs. Later loads of the lobby leave it be: the
// controller keeps retrying what is on its way by itself.
class PurchaseResume {
public:
    PurchaseResume() = delete;

    // `onCredited` runs for each purchase credited without a screen waiting for it.
    static void afterLobbyLoad(IPaymentController::Callback onCredited);
    static bool resumedThisRun();
    static void resetForTests();
};
