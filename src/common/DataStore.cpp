/*
 * Routes each key to its place: secrets go to the credential store, account ids to both stores,
 * and everything else to the plain local object. A write first retries what was refused earlier in
 * the run, then stores its own value, and keeps that value in memory if it is refused too. A read
 * looks in that memory first and only then in the stores, and the typed readers all go through it,
 * so they see unsaved values as well.
 */
#include "common/DataStore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <span>

#include "ProtocolText.h"
#include "common/GameServices.h"
#include "common/QuillmoorEventDispatcher.h"
#include "common/ServicesStoreRun.h"
#include "engine/runtime/Log.h"
#include "engine/storage/LocalObject.h"

namespace {

constexpr std::string_view kLogPrefix = "DataStore";
// Both the routing of a key and the wipe in clearAll go by this list. A new secret has to be added
// here before it is first written, or it ends up in the plain store.
constexpr std::array<std::string_view, 3> kProtectedKeys = {
    DataStore::PLAYER_SECRET, DataStore::PLAYER_GUEST_SECRET, DataStore::FB_ACCESS_TOKEN_KEY};
// The account's ids go beside its secrets too: a damaged plain store must not cost the account.
constexpr std::array<std::string_view, 2> kAccountIdKeys = {DataStore::PLAYER_ID, DataStore::PLAYER_GUEST_ID};

bool isAccountIdKey(std::string_view key) {
    return std::find(kAccountIdKeys.begin(), kAccountIdKeys.end(), key) != kAccountIdKeys.end();
}

// Beside the plain store, for one run of the services: the values whose writes were refused,
// and whether the player was told.
struct RunState {
    // Holds only the latest refused value of a key. The transparent std::less<> lets read search
    // with a string_view without building a string.
    std::map<std::string, engine::LocalValue, std::less<>> unsaved = {};
    bool playerTold = false;
};
using Run = ServicesStoreRun<RunState>::Run;

Run& currentRun() {
    static ServicesStoreRun<RunState> run(DataStore::STORE_NAME);
    return run.current();
}

engine::LocalObject* plainStore() {
    return currentRun().object.get();
}

// Hands the status back unchanged, so a call can be wrapped in place. The log line names the key
// and the error but not the value.
engine::StorageStatus reported(engine::StorageStatus status, std::string_view action, std::string_view key) {
    if (!status.ok()) {
        engine::Log::error(kLogPrefix,
                           "could not " + std::string(action) + " " + std::string(key) + ": " + status.error);
    }
    return status;
}

engine::StorageStatus noStore() {
    return engine::StorageStatus::failure("no storage folder is set");
}

// The credential store is changed first in both branches; if it refuses, the plain store is left
// as it was and the caller gets the refusal.
engine::StorageStatus writeSecret(const engine::LocalValue& value, std::string_view key,
                                  engine::LocalObject& plain) {
    auto* credentials = GameServices::credentials();
    if (credentials == nullptr) {
        return engine::StorageStatus::failure("no credential store is set");
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        if (auto status = credentials->write(key, *text); !status.ok()) {
            return status;
        }
        // A null stored earlier is only a marker in the plain store; the text replaces it.
        return plain.remove(key);
    }
    if (auto status = credentials->remove(key); !status.ok()) {
        return status;
    }
    // The null marker holds nothing secret, but it lets a later read answer "stored null" instead
    // of "absent" once the credential entry is gone.
    return plain.write(key, nullptr);
}

// Without a credential store this counts as success, because the plain store already has the id by
// then. A value that is not text removes the copy, so an outdated id cannot come back through the
// fallback in read.
engine::StorageStatus mirrorAccountId(const engine::LocalValue& value, std::string_view key) {
    auto* credentials = GameServices::credentials();
    if (credentials == nullptr) {
        return engine::StorageStatus::success();
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return credentials->write(key, *text);
    }
    return credentials->remove(key);
}

// Stores without logging or keeping anything, so that write and the quiet retry can share it.
engine::StorageStatus writeNow(const engine::LocalValue& value, std::string_view key,
                               engine::LocalObject* plain) {
    if (plain == nullptr) {
        return noStore();
    }
    if (DataStore::isProtectedKey(key)) {
        return writeSecret(value, key, *plain);
    }
    auto status = plain->write(key, value);
    // A refused copy makes the whole write count as failed although the plain store took the
    // value; the id is then kept in memory and both steps are repeated on the next write.
    if (status.ok() && isAccountIdKey(key)) {
        status = mirrorAccountId(value, key);
    }
    return status;
}

// A change is the moment to try again what the store refused before; failures stay quiet, the
// player has been told.
void retryUnsaved(Run& run) {
    // An entry leaves the map only when its write succeeds; the others wait for the next change.
    std::erase_if(run.unsaved, [&run](const auto& entry) {
        return writeNow(entry.second, entry.first, run.object.get()).ok();
    });
}

// The value is kept and the flag set before the event goes out. A listener that reads the key gets
// the new value, and one whose own write is refused does not set off a second event.
void keepForTheRun(Run& run, std::string_view key, const engine::LocalValue& value) {
    run.unsaved.insert_or_assign(std::string(key), value);
    if (!run.playerTold) {
        run.playerTold = true;
        QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::STORAGE_WRITE_FAILED);
    }
}

// The credential store is asked before the marker, so a null left behind in the plain store cannot
// hide a text that was written.
std::optional<engine::LocalValue> readSecret(std::string_view key, const engine::LocalObject* plain) {
    if (const auto* credentials = GameServices::credentials()) {
        if (auto text = credentials->read(key)) {
            return engine::LocalValue(std::move(*text));
        }
    }
    // Only a null marker is honoured here: a secret is never taken from the plain file.
    if (plain != nullptr) {
        if (const auto value = plain->read(key); value && std::holds_alternative<std::nullptr_t>(*value)) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace

bool DataStore::isProtectedKey(std::string_view key) {
    for (const auto protectedKey : kProtectedKeys) {
        if (key == protectedKey) {
            return true;
        }
    }
    return false;
}

engine::StorageStatus DataStore::write(const engine::LocalValue& value, std::string_view key) {
    if (isProtectedKey(key) && !std::holds_alternative<std::string>(value) &&
        !std::holds_alternative<std::nullptr_t>(value)) {
        // Not the platform's refusal: such a value is never kept.
        return reported(engine::StorageStatus::failure("a secret must be a text or null"), "write", key);
    }
    Run& run = currentRun();
    // Old values must go before the new one. If TOP_FLOOR_REACHED is waiting with 5 and 6 is
    // written now, the retry may store 5, and the write below then replaces it with 6; the other
    // way round, 5 would win.
    retryUnsaved(run);
    auto status = reported(writeNow(value, key, run.object.get()), "write", key);
    if (status.ok()) {
        // The retry may have failed for this same key just before, and read would prefer that
        // older value to the one now stored. The string is built because erasing by a string_view
        // needs C++23.
        run.unsaved.erase(std::string(key));
    } else {
        keepForTheRun(run, key, value);
    }
    return status;
}

std::optional<engine::LocalValue> DataStore::read(std::string_view key) {
    const Run& run = currentRun();
    // A value kept here was refused by the store, so whatever the store holds for the key is
    // older.
    if (const auto unsaved = run.unsaved.find(key); unsaved != run.unsaved.end()) {
        return unsaved->second;
    }
    const auto* plain = run.object.get();
    if (isProtectedKey(key)) {
        return readSecret(key, plain);
    }
    auto value = plain != nullptr ? plain->read(key) : std::nullopt;
    // Only an absent id falls back to the credential store; a stored null counts as a value and is
    // returned as such. The id found is not written back to the plain store.
    if (!value && isAccountIdKey(key)) {
        if (const auto* credentials = GameServices::credentials()) {
            if (auto kept = credentials->read(key)) {
                value = engine::LocalValue(std::move(*kept));
            }
        }
    }
    return value;
}

// The kept values go first, or the next write would store them again after the wipe. The first
// refusal ends the call, so after a failed status the later stores still hold their entries.
engine::StorageStatus DataStore::clearAll() {
    currentRun().unsaved.clear();
    auto* plain = plainStore();
    if (plain == nullptr) {
        return reported(noStore(), "clear", STORE_NAME);
    }
    if (auto status = reported(plain->clear(), "clear", STORE_NAME); !status.ok()) {
        return status;
    }
    if (auto* credentials = GameServices::credentials()) {
        // The two arrays differ in length and therefore in type; spans give them a common one, so
        // a single loop covers both.
        for (const auto& keys : {std::span<const std::string_view>(kProtectedKeys),
                                 std::span<const std::string_view>(kAccountIdKeys)}) {
            for (const auto key : keys) {
                if (auto status = reported(credentials->remove(key), "clear", key); !status.ok()) {
                    return status;
                }
            }
        }
    }
    engine::Log::debug("SHARED OBJECT CLEARED");
    return engine::StorageStatus::success();
}

std::optional<std::string> DataStore::readText(std::string_view key) {
    const auto value = read(key);
    if (!value) {
        return std::nullopt;
    }
    // The branches compare exact types, so a flag becomes "true" or "false" and never "1", and the
    // integer 7 becomes "7". Whatever matches no branch, null included, reads as not set.
    return std::visit(
        [](const auto& stored) -> std::optional<std::string> {
            using T = std::decay_t<decltype(stored)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return stored;
            } else if constexpr (std::is_same_v<T, bool>) {
                return stored ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return std::to_string(stored);
            } else if constexpr (std::is_same_v<T, double>) {
                return ProtocolText::number(stored);
            } else {
                return std::nullopt;
            }
        },
        *value);
}

// Nothing is converted: a stored integer 1 or the text "true" reads as false.
bool DataStore::readFlag(std::string_view key) {
    const auto value = read(key);
    const auto* flag = value ? std::get_if<bool>(&*value) : nullptr;
    return flag != nullptr && *flag;
}

std::int64_t DataStore::readInteger(std::string_view key) {
    const auto value = read(key);
    if (!value) {
        return 0;
    }
    if (const auto* integer = std::get_if<std::int64_t>(&*value)) {
        return *integer;
    }
    // Beyond the 64-bit range a real has no integer reading.
    if (const auto* real = std::get_if<double>(&*value); real != nullptr && std::fabs(*real) < 9.2e18) {
        // The cast drops the fraction, so 3.9 gives 3 and -3.9 gives -3. The limit lies just under
        // 2^63, about 9.223e18, beyond which the cast would be undefined; NaN fails the comparison
        // and ends up as 0.
        return static_cast<std::int64_t>(*real);
    }
    return 0;
}
