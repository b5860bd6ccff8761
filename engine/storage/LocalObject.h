#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/LocalValue.h"
#include "engine/storage/StorageStatus.h"

struct sqlite3;

namespace engine {

class SqliteStatement;

// A named persistent key-value object (the program names its own): one SQLite database file
// per name in the storage folder. Every write is its own transaction with full synchronous commit,
// so it is on disk when the call returns and a read that follows sees it.
//
// A database file that is not a database, or fails its integrity check, is moved aside
// ("<name>.db.corrupt-<time>") and the object starts empty, with a log line. When the database
// cannot be opened at all (the folder is missing and cannot be made, or is not writable), reads
// find nothing and every write returns the reason. One thread only.
class LocalObject {
public:
    LocalObject(const std::filesystem::path& storageFolder, std::string name);
    ~LocalObject();
    LocalObject(const LocalObject&) = delete;
    LocalObject& operator=(const LocalObject&) = delete;

    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }
    // Empty while the database is usable; otherwise why it is not.
    const std::string& openError() const { return openError_; }

    // Nullopt for a key never written (or removed or cleared); nullptr_t for a stored null.
    std::optional<LocalValue> read(std::string_view key) const;
    StorageStatus write(std::string_view key, const LocalValue& value);
    StorageStatus remove(std::string_view key);
    StorageStatus clear();

private:
    bool open();
    void close();
    void moveAsideCorrupt();
    StorageStatus run(SqliteStatement& statement, std::string_view action);
    StorageStatus unavailable() const;

    std::string name_;
    std::filesystem::path file_;
    std::string openError_;
    sqlite3* database_ = nullptr;
};

}  // namespace engine
