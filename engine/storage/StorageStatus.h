#pragma once

#include <string>
#include <utility>

namespace engine {

// The outcome of a write to disk: empty error means it is done and durable; otherwise the error is
// a sentence the caller can log as it stands (it never holds a stored value).
struct StorageStatus {
    std::string error;

    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }

    static StorageStatus success() { return {}; }
    static StorageStatus failure(std::string error) { return {std::move(error)}; }
};

}  // namespace engine
