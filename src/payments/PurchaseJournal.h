#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/StorageStatus.h"

// One paid purchase whose proof the game server has not yet given its final verdict on.
struct JournalEntry {
    std::string store;      // the store's name, as AppStore names it
    std::string playerId;   // whose account it goes to; empty while no one was signed in
    std::string productId;  // the store SKU
    std::string storeRef;   // what the store closes the purchase by (product, receipt or transaction id)
    std::map<std::string, std::string> proof;  // the verification command's own fields: secrets

    // The same purchase, whoever recorded it: the store and its proof.
    std::string id() const;
};

// The store-neutral journal of the proofs of paid purchases, in the credential store (never in
// the plain local store, never in the log), so that a purchase the player paid for is not lost
// when the game dies, the reply is lost or the player signs out: it is written before its proof
// is sent and removed only on the server's final verdict. Neither clearing the local store nor
// logging out touches it. Static: it keeps no state of its own.
class PurchaseJournal {
public:
    static constexpr std::string_view KEY = "PURCHASE_JOURNAL";

    // Keeps the entry unless the same purchase is kept already; durable when the status is ok.
    static engine::StorageStatus record(const JournalEntry& entry);
    static void remove(std::string_view id);
    static std::vector<JournalEntry> entries();
    // The store's entries that go to the player; entries of no one become the player's first.
    static std::vector<JournalEntry> claimFor(std::string_view store, std::string_view playerId);

private:
    static engine::StorageStatus save(const std::vector<JournalEntry>& entries);
};
