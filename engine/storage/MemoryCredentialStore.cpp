/*
 * Keeps credentials in a map that lives as long as the object. Each changing call checks
 * `failWrites` before touching the map, so a refused call leaves earlier values readable, and
 * reads ignore the flag.
 */
#include "engine/storage/MemoryCredentialStore.h"

namespace engine {
namespace {

StorageStatus refused() {
    return StorageStatus::failure("the credential store refused the write");
}

}  // namespace

std::optional<std::string> MemoryCredentialStore::read(std::string_view key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? std::nullopt : std::optional<std::string>(found->second);
}

StorageStatus MemoryCredentialStore::write(std::string_view key, std::string_view value) {
    if (failWrites) {
        return refused();
    }
    values_.insert_or_assign(std::string(key), std::string(value));
    return StorageStatus::success();
}

StorageStatus MemoryCredentialStore::remove(std::string_view key) {
    if (failWrites) {
        return refused();
    }
    // An absent key still counts as success. Erasing through the iterator reuses the lookup, which
    // needed no std::string made from the key.
    if (const auto found = values_.find(key); found != values_.end()) {
        values_.erase(found);
    }
    return StorageStatus::success();
}

StorageStatus MemoryCredentialStore::clear() {
    if (failWrites) {
        return refused();
    }
    values_.clear();
    return StorageStatus::success();
}

}  // namespace engine
