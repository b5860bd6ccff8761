#pragma once

#include <filesystem>
#include <map>

#include "engine/storage/CredentialStore.h"

namespace engine {

// Credentials in their own file, "credentials.json" in `folder`: the folder is made (or tightened)
// to mode 0700 and the file is written atomically with mode 0600. The file is read once; each
// change rewrites it, and a change that cannot be written is not kept, so memory never claims
// what the disk does not hold. A damaged file is moved aside and the store starts empty.
class FileCredentialStore final : public CredentialStore {
public:
    explicit FileCredentialStore(std::filesystem::path folder);

    std::optional<std::string> read(std::string_view key) const override;
    StorageStatus write(std::string_view key, std::string_view value) override;
    StorageStatus remove(std::string_view key) override;
    StorageStatus clear() override;

    const std::filesystem::path& file() const { return file_; }

private:
    using Values = std::map<std::string, std::string, std::less<>>;

    void load();
    StorageStatus save(Values values);

    std::filesystem::path folder_;
    std::filesystem::path file_;
    Values values_;
};

}  // namespace engine
