#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/StorageStatus.h"

namespace engine {

// The protected storage for secrets (player secret, guest secret, social access token), kept
// apart from the plain local objects. Implementations never log a value, and their errors never
// hold one.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    virtual std::optional<std::string> read(std::string_view key) const = 0;
    virtual StorageStatus write(std::string_view key, std::string_view value) = 0;
    virtual StorageStatus remove(std::string_view key) = 0;
    virtual StorageStatus clear() = 0;
};

}  // namespace engine
