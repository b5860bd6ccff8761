#include "common/DataStore.h"

#include <array>
#include <cmath>
#include <memory>

#include "ProtocolText.h"
#include "common/GameServices.h"
#include "engine/runtime/Log.h"
#include "engine/storage/LocalObject.h"

namespace {

constexpr std::string_view kLogPrefix = "DataStore";
constexpr std::array<std::string_view, 3> kProtectedKeys = {
    DataStore::PLAYER_SECRET, DataStore::PLAYER_GUEST_SECRET, DataStore::FB_ACCESS_TOKEN_KEY};

// The plain store, opened on first use and again whenever other services were installed.
engine::LocalObject* plainStore() {
    static std::unique_ptr<engine::LocalObject> store;
    static unsigned openedFor = 0;
    if (!store || openedFor != GameServices::generation()) {
        store.reset();
        openedFor = GameServices::generation();
        if (!GameServices::storageFolder().empty()) {
            store = std::make_unique<engine::LocalObject>(GameServices::storageFolder(),
                                                          std::string(DataStore::STORE_NAME));
        }
    }
    return store.get();
}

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
    if (std::holds_alternative<std::nullptr_t>(value)) {
        if (auto status = credentials->remove(key); !status.ok()) {
            return status;
        }
        return plain.write(key, nullptr);
    }
    return engine::StorageStatus::failure("a secret must be a text or null");
}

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
    auto* plain = plainStore();
    if (plain == nullptr) {
        return reported(noStore(), "write", key);
    }
    return reported(isProtectedKey(key) ? writeSecret(value, key, *plain) : plain->write(key, value), "write",
                    key);
}

std::optional<engine::LocalValue> DataStore::read(std::string_view key) {
    const auto* plain = plainStore();
    if (isProtectedKey(key)) {
        return readSecret(key, plain);
    }
    return plain != nullptr ? plain->read(key) : std::nullopt;
}

engine::StorageStatus DataStore::clearAll() {
    auto* plain = plainStore();
    if (plain == nullptr) {
        return reported(noStore(), "clear", STORE_NAME);
    }
    if (auto status = reported(plain->clear(), "clear", STORE_NAME); !status.ok()) {
        return status;
    }
    if (auto* credentials = GameServices::credentials()) {
        for (const auto key : kProtectedKeys) {
            if (auto status = reported(credentials->remove(key), "clear", key); !status.ok()) {
                return status;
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
        return static_cast<std::int64_t>(*real);
    }
    return 0;
}
