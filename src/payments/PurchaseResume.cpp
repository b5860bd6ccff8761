/*
 * Guards the resume call with one process-wide flag, set before the controller is called, so that
 * a lobby load arriving during that call does not start it again.
 */
#include "payments/PurchaseResume.h"

#include "payments/PaymentControllerFactory.h"

namespace {

bool& resumed() {
    static bool flag = false;
    return flag;
}

}  // namespace

void PurchaseResume::afterLobbyLoad(IPaymentController::Callback onCredited) {
    if (resumed()) {
        return;
    }
    resumed() = true;
    PaymentControllerFactory::GetPaymentController().resumePendingPurchases(std::move(onCredited));
}

bool PurchaseResume::resumedThisRun() {
    return resumed();
}

void PurchaseResume::resetForTests() {
    resumed() = false;
}
