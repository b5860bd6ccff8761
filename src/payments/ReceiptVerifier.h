#pragma once

#include <functional>
#include <set>
#include <string>

#include "Database.h"
#include "engine/runtime/Lifetime.h"
#include "payments/PurchaseJournal.h"

// Has the game server check the proofs of one store's purchases, through the journal: a proof is
// journalled before it is sent and leaves the journal only on the server's final verdict, so a
// lost reply, a server out of reach or a player who signed out leaves it there for the next try.
// A proof already on its way is not sent twice. Owned by its controller.
class ReceiptVerifier {
public:
    // Confirmed: the server credited the account. Refused: a final no (`success` false, or the
    // proof is invalid). NotReached: no verdict yet (the request failed, or no one is signed in);
    // the proof stays journalled.
    enum class Verdict { Confirmed, Refused, NotReached };
    // `result` is the server's verdict as it came (empty unless a reply came).
    using Done = std::function<void(const JournalEntry& entry, Verdict verdict, const ReceiptResult& result)>;

    explicit ReceiptVerifier(std::string store) : store_(std::move(store)) {}

    // A proof the store just handed over, for the signed-in player: journals it, then sends it.
    void verify(JournalEntry entry, Done done);
    // Sends the journalled proofs of the signed-in player again.
    void resume(const Done& done);

private:
    void send(const JournalEntry& entry, Done done);
    void sendCommand(const JournalEntry& entry, Database::Completion<ReceiptResult> onVerdict,
                     Database::ErrorHandler onError);

    std::string store_;
    std::set<std::string> onTheirWay_;
    engine::Lifetime lifetime_;
};
