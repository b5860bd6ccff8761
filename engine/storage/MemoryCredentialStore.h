#pragma once

#include <map>

#include "engine/storage/CredentialStore.h"

namespace engine {

// Credentials in memory only, for tests. `failWrites` makes every write, remove and clear fail
// (and change nothing), as a full or locked disk would.
class MemoryCredentialStore final : public CredentialStore {
public:
    std::optional<std::string> read(std::string_view key) const override;
    StorageStatus write(std::string_view key, std::string_view value) override;
    StorageStatus remove(std::string_view key) override;
    StorageStatus clear() override;

    const std::map<std::string, std::string, std::less<>>& values() const { return values_; }
    bool failWrites = false;

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace engine
