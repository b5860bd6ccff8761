/*
 * Stores the purchase journal as one JSON array under a single credential key. Recording, removing
 * and claiming each read the whole array, work on a copy in memory and write all of it back if
 * something changed. An entry is recognised by a hash of its store and proof alone, so filling in
 * its player later leaves its id as it was.
 */
#include "payments/PurchaseJournal.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "common/GameServices.h"
#include "engine/crypto/Md5.h"
#include "engine/runtime/Log.h"

namespace {

constexpr std::string_view kTrace = "PurchaseJournal";

nlohmann::json toJson(const JournalEntry& entry) {
    return {{"store", entry.store},
            {"player", entry.playerId},
            {"product", entry.productId},
            {"ref", entry.storeRef},
            {"proof", entry.proof}};
}

std::optional<JournalEntry> fromJson(const nlohmann::json& value) {
    // An element without a proof object is left out by entries(), so the next save drops it from
    // storage too.
    if (!value.is_object() || !value.contains("proof") || !value["proof"].is_object()) {
        return std::nullopt;
    }
    JournalEntry entry{value.value("store", ""),
                       value.value("player", ""),
                       value.value("product", ""),
                       value.value("ref", ""),
                       {}};
    for (const auto& [name, field] : value["proof"].items()) {
        if (field.is_string()) {
            entry.proof.emplace(name, field.get<std::string>());
        }
    }
    return entry;
}

}  // namespace

std::string JournalEntry::id() const {
    std::string identity = store;
    // The map iterates in name order, so equal proofs give equal text: store S with a=1 and b=2 is
    // hashed as S, a=1 and b=2 on three lines.
    for (const auto& [name, value] : proof) {
        identity += "\n" + name + "=" + value;
    }
    return engine::md5Hex(identity);
}

engine::StorageStatus PurchaseJournal::record(const JournalEntry& entry) {
    auto kept = entries();
    const std::string id = entry.id();
    // The first record wins: a repeat under another player leaves the kept entry unchanged and
    // still counts as success.
    if (std::any_of(kept.begin(), kept.end(), [&](const JournalEntry& e) { return e.id() == id; })) {
        return engine::StorageStatus::success();
    }
    kept.push_back(entry);
    return save(kept);
}

void PurchaseJournal::remove(std::string_view id) {
    auto kept = entries();
    const auto end =
        std::remove_if(kept.begin(), kept.end(), [&](const JournalEntry& e) { return e.id() == id; });
    if (end != kept.end()) {
        kept.erase(end, kept.end());
        save(kept);
    }
}

std::vector<JournalEntry> PurchaseJournal::entries() {
    std::vector<JournalEntry> kept;
    const auto* credentials = GameServices::credentials();
    const auto stored = credentials ? credentials->read(KEY) : std::nullopt;
    if (!stored) {
        return kept;
    }
    // The last argument turns parse exceptions off: broken text gives a discarded value, which is
    // no array and so ends in the error below.
    const auto document = nlohmann::json::parse(*stored, nullptr, false);
    if (!document.is_array()) {
        engine::Log::error(kTrace, "the journal cannot be read; its purchases come back from the store");
        return kept;
    }
    for (const auto& value : document) {
        if (auto entry = fromJson(value)) {
            kept.push_back(std::move(*entry));
        }
    }
    return kept;
}

std::vector<JournalEntry> PurchaseJournal::claimFor(std::string_view store, std::string_view playerId) {
    auto kept = entries();
    std::vector<JournalEntry> claimed;
    bool adopted = false;
    for (auto& entry : kept) {
        if (entry.store != store) {
            continue;
        }
        // With entries of no one, of A and of B, a claim for A returns the first two and leaves
        // B's alone. The caller passes a non-empty player, as ReceiptVerifier::resume does.
        if (entry.playerId.empty()) {
            entry.playerId = playerId;
            adopted = true;
        }
        if (entry.playerId == playerId) {
            claimed.push_back(entry);
        }
    }
    // Written back so that a later claim by another player finds the entry already owned.
    if (adopted) {
        save(kept);
    }
    return claimed;
}

engine::StorageStatus PurchaseJournal::save(const std::vector<JournalEntry>& entries) {
    auto* credentials = GameServices::credentials();
    if (credentials == nullptr) {
        return engine::StorageStatus::failure("no credential store to keep the purchase journal in");
    }
    nlohmann::json document = nlohmann::json::array();
    for (const auto& entry : entries) {
        document.push_back(toJson(entry));
    }
    auto status = credentials->write(KEY, document.dump());
    if (!status.ok()) {
        engine::Log::error(kTrace, "cannot keep the journal: " + status.error);
    }
    return status;
}
