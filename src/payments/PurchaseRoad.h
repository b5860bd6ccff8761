#pragma once

#include <functional>
#include <string>

#include "payments/PendingPair.h"
#include "payments/ReceiptVerifier.h"

// The purchase road all three store controllers share: the pending purchase pair, and every
// proof the store hands over, journalled and verified by the game server. A proof answers the
// pending purchase only when it is for the SKU asked for; one the store hands over again (an
// unconsumed purchase, an unfinished transaction) is credited and answers no one. Owned by its
// controller, which tells the store how to close a purchase.
class PurchaseRoad {
public:
    using Callback = IPaymentController::Callback;
    using Verdict = ReceiptVerifier::Verdict;
    // Runs on the server's final verdict (Confirmed or Refused), before the purchase is answered.
    using Close =
        std::function<void(const JournalEntry& entry, Verdict verdict, const ReceiptResult& result)>;

    PurchaseRoad(std::string store, Close close);

    // Makes the purchase of `sku` the pending one.
    void start(const std::string& sku, Callback onSuccess, Callback onError);
    // The store said no, or the device has no billing.
    void fail() { pair_.fail(); }

    void receive(JournalEntry entry);
    void recover(JournalEntry entry);
    // Verifies the journalled proofs of the signed-in player again; `onCredited` runs for every
    // purchase credited from now on that answers no pending purchase.
    void resume(Callback onCredited);

private:
    void onVerdict(const JournalEntry& entry, Verdict verdict, const ReceiptResult& result, bool mayAnswer);

    PendingPair pair_;
    std::string pendingSku_;
    std::string store_;
    Close close_;
    Callback onUnansweredCredit_;
    ReceiptVerifier verifier_;
};
