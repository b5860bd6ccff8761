#include "engine/storage/FileCredentialStore.h"

#include <sys/stat.h>
#include <chrono>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/runtime/Log.h"
#include "engine/storage/FileSystem.h"

namespace engine {
namespace {

constexpr std::string_view kLogPrefix = "CredentialStore";
constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

}  // namespace

FileCredentialStore::FileCredentialStore(std::filesystem::path folder)
    : folder_(std::move(folder)), file_(folder_ / "credentials.json") {
    load();
}

void FileCredentialStore::load() {
    // A write killed halfway leaves a whole copy of the secrets in its temporary file.
    if (const auto stale = FileSystem::removeStaleTemporaries(file_); stale > 0) {
        Log::warning(kLogPrefix, "removed " + std::to_string(stale) + " unfinished credential file(s)");
    }
    if (!FileSystem::exists(file_)) {
        return;
    }
    // A file left by an older build, or copied in by hand, may be readable by others.
    ::chmod(folder_.c_str(), kFolderMode);
    ::chmod(file_.c_str(), kFileMode);
    std::string error;
    const auto text = FileSystem::read(file_, &error);
    if (!text) {
        Log::error(kLogPrefix, error);
        return;
    }
    // Parsed without exceptions so that no part of a damaged file ends up in an error text.
    const auto parsed = nlohmann::json::parse(*text, nullptr, false);
    bool valid = parsed.is_object();
    Values values;
    if (valid) {
        for (const auto& [key, value] : parsed.items()) {
            if (!value.is_string()) {
                valid = false;
                break;
            }
            values.emplace(key, value.get<std::string>());
        }
    }
    if (valid) {
        values_ = std::move(values);
        return;
    }
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::filesystem::path aside = file_.string() + ".corrupt-" + std::to_string(stamp);
    std::error_code renameError;
    std::filesystem::rename(file_, aside, renameError);
    Log::error(kLogPrefix, "the credential file was damaged; " +
                               (renameError ? "could not move it aside: " + renameError.message()
                                            : "moved it to " + aside.string()) +
                               "; starting empty");
}

std::optional<std::string> FileCredentialStore::read(std::string_view key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? std::nullopt : std::optional<std::string>(found->second);
}

StorageStatus FileCredentialStore::write(std::string_view key, std::string_view value) {
    Values changed = values_;
    changed.insert_or_assign(std::string(key), std::string(value));
    return save(std::move(changed));
}

StorageStatus FileCredentialStore::remove(std::string_view key) {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return StorageStatus::success();
    }
    Values changed = values_;
    changed.erase(std::string(key));
    return save(std::move(changed));
}

StorageStatus FileCredentialStore::clear() {
    FileSystem::removeStaleTemporaries(file_);
    return save({});
}

StorageStatus FileCredentialStore::save(Values values) {
    if (auto status = FileSystem::createFolders(folder_, kFolderMode); !status.ok()) {
        return status;
    }
    // A folder that existed before may be wider open than the secrets need.
    if (::chmod(folder_.c_str(), kFolderMode) != 0) {
        return StorageStatus::failure("cannot protect the credential folder " + folder_.string());
    }
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        object[key] = value;
    }
    std::string text;
    try {
        text = object.dump(2);
    } catch (const nlohmann::json::type_error&) {
        // Stored any other way the value would not read back as it was given.
        return StorageStatus::failure("a credential is not UTF-8 text; nothing was stored");
    }
    auto status = FileSystem::write(file_, text, kFileMode);
    if (status.ok()) {
        values_ = std::move(values);
    }
    return status;
}

}  // namespace engine
