/*
 * Connects the proofs a store hands over with the caller waiting for a purchase. Fresh, recovered
 * and journalled proofs all pass through the verifier and end in onVerdict, which closes the
 * purchase on a final verdict and then answers the pending pair or reports the credit to the
 * resume callback. Only proofs that came through receive() may answer the pair.
 */
#include "payments/PurchaseRoad.h"

#include "engine/runtime/Log.h"

namespace {

constexpr double kPurchaseTimeLimitSeconds = 180.0;

}  // namespace

PurchaseRoad::PurchaseRoad(std::string store, Close close)
    : pair_("BILLING_PURCHASE_TIMEOUT_SECONDS", kPurchaseTimeLimitSeconds),
      store_(store),
      close_(std::move(close)),
      verifier_(std::move(store)) {}

void PurchaseRoad::start(const std::string& sku, Callback onSuccess, Callback onError) {
    pair_.replace(std::move(onSuccess), std::move(onError));
    pendingSku_ = sku;
}

void PurchaseRoad::receive(JournalEntry entry) {
    entry.store = store_;
    verifier_.verify(std::move(entry),
                     [this](const JournalEntry& verified, Verdict verdict, const ReceiptResult& result) {
                         onVerdict(verified, verdict, result, true);
                     });
}

void PurchaseRoad::recover(JournalEntry entry) {
    entry.store = store_;
    verifier_.verify(std::move(entry),
                     [this](const JournalEntry& verified, Verdict verdict, const ReceiptResult& result) {
                         onVerdict(verified, verdict, result, false);
                     });
}

void PurchaseRoad::resume(Callback onCredited) {
    onUnansweredCredit_ = std::move(onCredited);
    verifier_.resume([this](const JournalEntry& verified, Verdict verdict, const ReceiptResult& result) {
        onVerdict(verified, verdict, result, false);
    });
}

void PurchaseRoad::onVerdict(const JournalEntry& entry, Verdict verdict, const ReceiptResult& result,
                             bool mayAnswer) {
    if (verdict != Verdict::NotReached) {
        close_(entry, verdict, result);
    }
    // With SKU a pending, a verdict on b leaves a waiting. pending() is asked as well because
    // pendingSku_ keeps its value after its pair was answered.
    if (!mayAnswer || !pair_.pending() || entry.productId != pendingSku_) {
        if (verdict == Verdict::Confirmed) {
            engine::Log::debug("PurchaseRoad", "a purchase of " + entry.productId + " is credited");
            // Called through a copy, so the callback may itself call resume() and replace the
            // member.
            if (const auto credited = onUnansweredCredit_) {
                credited();
            }
        }
        return;
    }
    if (verdict == Verdict::Confirmed) {
        pair_.succeed();
    } else {
        // NotReached also fails the waiting caller, though the journalled proof may still be
        // credited later.
        pair_.fail();
    }
}
