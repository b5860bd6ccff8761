/*
 * Takes a purchase proof through the journal to the game server and turns the reply into a
 * verdict. Fresh proofs enter by verify() and journalled ones by resume(); both reach send(),
 * which holds the proof's id in onTheirWay_ until a reply or an error comes, and on a final
 * verdict clears the journal entry before calling back.
 */
#include "payments/ReceiptVerifier.h"

#include "AppStore.h"
#include "UserInfo.h"
#include "common/ErrorCodes.h"
#include "engine/runtime/Log.h"

namespace {

constexpr std::string_view kTrace = "ReceiptVerifier";

std::string proofField(const JournalEntry& entry, const std::string& name) {
    const auto found = entry.proof.find(name);
    // A field missing from the proof is sent as an empty string.
    return found == entry.proof.end() ? std::string() : found->second;
}

std::string signedInPlayer() {
    const UserInfo& user = UserInfo::getInstance();
    return user.hasPlayerId() ? user.playerId().value_or("") : std::string();
}

}  // namespace

void ReceiptVerifier::verify(JournalEntry entry, Done done) {
    // Replaces whatever player the caller set. If no one is signed in it stays empty, and
    // claimFor() fills it in at a later resume.
    entry.playerId = signedInPlayer();
    if (const auto status = PurchaseJournal::record(entry); !status.ok()) {
        // Sent all the same: the store still holds the purchase open for the next start.
        engine::Log::warning(kTrace, "a paid purchase of " + entry.productId + " is not journalled");
    }
    if (entry.playerId.empty()) {
        engine::Log::debug(kTrace, "a purchase of " + entry.productId + " waits for a signed-in player");
        done(entry, Verdict::NotReached, {});
        return;
    }
    send(entry, std::move(done));
}

void ReceiptVerifier::resume(const Done& done) {
    const std::string player = signedInPlayer();
    if (player.empty()) {
        return;
    }
    // The loop runs over a list of its own, so a verdict that removes journal entries meanwhile
    // does not disturb it.
    for (const auto& entry : PurchaseJournal::claimFor(store_, player)) {
        send(entry, done);
    }
}

void ReceiptVerifier::send(const JournalEntry& entry, Done done) {
    const std::string id = entry.id();
    // insert reports false for an id already in the set. The second request then ends here without
    // running its callback; the verdict goes to the first one's.
    if (!onTheirWay_.insert(id).second) {
        return;
    }
    // Holds its own copies of the id and the entry, because the caller's entry may be gone when
    // the reply comes.
    auto finish = [this, id, entry, done = std::move(done)](Verdict verdict, const ReceiptResult& result) {
        // Released before the callback runs, so that the callback may send the same proof again.
        onTheirWay_.erase(id);
        if (verdict != Verdict::NotReached) {
            PurchaseJournal::remove(id);
        }
        done(entry, verdict, result);
    };
    sendCommand(
        entry,
        [finish](ReceiptResult result) {
            finish(result.success ? Verdict::Confirmed : Verdict::Refused, result);
        },
        [finish, product = entry.productId](const DatabaseError& error) {
            engine::Log::debug(
                kTrace, "the verification of " + product + " failed with " + std::to_string(error.errorID));
            // Only the invalid purchase error is a final no; after other errors the proof stays
            // journalled.
            finish(
                error.errorID == ErrorCodes::INVALID_PURCHASE_ERROR ? Verdict::Refused : Verdict::NotReached,
                {});
        });
}

void ReceiptVerifier::sendCommand(const JournalEntry& entry, Database::Completion<ReceiptResult> onVerdict,
                                  Database::ErrorHandler onError) {
    const auto owner = lifetime_.token();
    if (store_ == AppStore::GOOGLE_PLAY_STORE) {
        Database::verifyGooglePlayReceipt(owner, proofField(entry, "data"), proofField(entry, "signature"),
                                          std::move(onVerdict), std::move(onError));
    } else if (store_ == AppStore::AMAZON_STORE) {
        Database::verifyAmazonStoreReceipt(owner, proofField(entry, "purchase_token"),
                                           proofField(entry, "amazon_user_id"), std::move(onVerdict),
                                           std::move(onError));
    } else {
        // Any store name other than the two above takes this branch.
        Database::verifyAppleReceipt(owner, proofField(entry, "receipt"), std::move(onVerdict),
                                     std::move(onError));
    }
}
