#include "engine/storage/LocalObject.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <type_traits>
#include <utility>

#include "engine/runtime/Log.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/SafePath.h"
#include "engine/storage/SqliteStatement.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLogPrefix = "LocalObject";
// The player's values are nobody else's business on a shared machine.
constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

// What the kind column holds, so that a boolean reads back as a boolean and not as 0 or 1.
enum Kind : std::int64_t { Null = 0, Boolean = 1, Integer = 2, Real = 3, Text = 4 };

constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS local_values ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr std::string_view kSelect = "SELECT kind, value FROM local_values WHERE key = ?1";
constexpr std::string_view kUpsert =
    "INSERT INTO local_values (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr std::string_view kDelete = "DELETE FROM local_values WHERE key = ?1";
constexpr std::string_view kDeleteAll = "DELETE FROM local_values";

bool isCorruption(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Takes away what others may do and what the kind of path does not need; what its owner may do
// stays as it is, so a file its owner made read-only stays read-only.
void tighten(const fs::path& path, mode_t allowed) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || (info.st_mode & 0777 & ~allowed) == 0) {
        return;
    }
    if (::chmod(path.c_str(), info.st_mode & allowed) != 0) {
        Log::warning(kLogPrefix, "cannot make " + path.string() + " private: " + std::strerror(errno));
    }
}

// A new file is made 0600 before the library opens it, so it never exists with a wider mode;
// the library gives its journal the mode of the file.
bool protectFile(const fs::path& file, std::string& error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    if (errno != EEXIST) {
        error = "cannot create " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    tighten(file, kFileMode);
    return true;
}

// Runs a statement without parameters and returns its result code; a first text column, if
// any, lands in `firstText`.
int runSimple(sqlite3* database, std::string_view sql, std::string* firstText = nullptr) {
    SqliteStatement statement(database, sql);
    if (!statement.valid()) {
        return statement.resultCode();
    }
    int code = statement.step();
    if (code == SQLITE_ROW && firstText != nullptr) {
        *firstText = statement.columnText(0);
    }
    while (code == SQLITE_ROW) {
        code = statement.step();
    }
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

}  // namespace

LocalObject::LocalObject(const fs::path& storageFolder, std::string name) : name_(std::move(name)) {
    const auto file = isPlainName(name_) ? safeJoin(storageFolder, name_ + ".db") : std::nullopt;
    if (!file) {
        openError_ = "the local object name \"" + name_ + "\" is not a plain file name";
        Log::error(kLogPrefix, openError_);
        return;
    }
    file_ = *file;
    if (auto status = FileSystem::createFolders(storageFolder, kFolderMode); !status.ok()) {
        openError_ = status.error;
    } else if (tighten(storageFolder, kFolderMode); !open()) {
        moveAsideCorrupt();
        if (openError_.empty() && !open()) {
            // A fresh file that still cannot be opened is not corruption any more.
            openError_ = openError_.empty() ? "cannot open " + file_.string() : openError_;
        }
    }
    if (!openError_.empty()) {
        close();
        Log::error(kLogPrefix, name_ + " is unavailable: " + openError_);
    }
}

LocalObject::~LocalObject() {
    close();
}

void LocalObject::close() {
    sqlite3_close_v2(database_);
    database_ = nullptr;
}

// True when the database is ready. False with `openError_` empty means the file is damaged and
// should be moved aside; false with `openError_` set is a failure that moving cannot cure.
bool LocalObject::open() {
    close();
    openError_.clear();
    if (!protectFile(file_, openError_)) {
        return false;
    }
    const int openCode = sqlite3_open_v2(
        file_.c_str(), &database_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (openCode != SQLITE_OK) {
        openError_ = "cannot open " + file_.string() + ": " + sqlite3_errstr(openCode);
        return false;
    }
    sqlite3_extended_result_codes(database_, 1);
    sqlite3_busy_timeout(database_, 2000);

    std::string check;
    int code = runSimple(database_, "PRAGMA synchronous = FULL");
    if (code == SQLITE_OK) {
        code = runSimple(database_, "PRAGMA quick_check", &check);
    }
    if (code == SQLITE_OK && check != "ok") {
        return false;
    }
    if (code == SQLITE_OK) {
        code = runSimple(database_, kSchema);
    }
    if (code == SQLITE_OK) {
        // A table of the right name but the wrong shape is as good as a damaged file.
        if (!SqliteStatement(database_, kUpsert).valid() || !SqliteStatement(database_, kSelect).valid()) {
            return false;
        }
        return true;
    }
    if (isCorruption(code)) {
        return false;
    }
    openError_ = "cannot open " + file_.string() + ": " + sqlite3_errmsg(database_);
    return false;
}

void LocalObject::moveAsideCorrupt() {
    if (!openError_.empty()) {
        return;
    }
    close();
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const fs::path aside = file_.string() + ".corrupt-" + std::to_string(stamp);
    std::error_code error;
    fs::rename(file_, aside, error);
    if (error) {
        openError_ = "cannot move the damaged " + file_.string() + " aside: " + error.message();
        return;
    }
    fs::remove(file_.string() + "-journal", error);
    Log::error(kLogPrefix, name_ + " was damaged; moved it to " + aside.string() + " and started empty");
}

StorageStatus LocalObject::unavailable() const {
    return StorageStatus::failure("local object " + name_ + " is unavailable: " + openError_);
}

std::optional<LocalValue> LocalObject::read(std::string_view key) const {
    if (database_ == nullptr) {
        return std::nullopt;
    }
    SqliteStatement select(database_, kSelect);
    select.bindText(1, key);
    const int code = select.step();
    if (code != SQLITE_ROW) {
        if (code != SQLITE_DONE) {
            Log::error(kLogPrefix, "cannot read \"" + std::string(key) + "\" from " + name_ + ": " +
                                       select.errorMessage());
        }
        return std::nullopt;
    }
    switch (select.columnInteger(0)) {
        case Boolean:
            return LocalValue(select.columnInteger(1) != 0);
        case Integer:
            return LocalValue(select.columnInteger(1));
        case Real:
            return LocalValue(select.columnReal(1));
        case Text:
            return LocalValue(select.columnText(1));
        default:
            return LocalValue(nullptr);
    }
}

StorageStatus LocalObject::write(std::string_view key, const LocalValue& value) {
    if (database_ == nullptr) {
        return unavailable();
    }
    SqliteStatement upsert(database_, kUpsert);
    upsert.bindText(1, key);
    std::visit(
        [&upsert](const auto& item) {
            using Item = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<Item, std::nullptr_t>) {
                upsert.bindInteger(2, Null);
                upsert.bindNull(3);
            } else if constexpr (std::is_same_v<Item, bool>) {
                upsert.bindInteger(2, Boolean);
                upsert.bindInteger(3, item ? 1 : 0);
            } else if constexpr (std::is_same_v<Item, std::int64_t>) {
                upsert.bindInteger(2, Integer);
                upsert.bindInteger(3, item);
            } else if constexpr (std::is_same_v<Item, double>) {
                upsert.bindInteger(2, Real);
                upsert.bindReal(3, item);
            } else {
                upsert.bindInteger(2, Text);
                upsert.bindText(3, item);
            }
        },
        value);
    return run(upsert, "cannot write \"" + std::string(key) + "\" to");
}

StorageStatus LocalObject::remove(std::string_view key) {
    if (database_ == nullptr) {
        return unavailable();
    }
    SqliteStatement erase(database_, kDelete);
    erase.bindText(1, key);
    return run(erase, "cannot remove \"" + std::string(key) + "\" from");
}

StorageStatus LocalObject::clear() {
    if (database_ == nullptr) {
        return unavailable();
    }
    SqliteStatement eraseAll(database_, kDeleteAll);
    return run(eraseAll, "cannot clear");
}

StorageStatus LocalObject::run(SqliteStatement& statement, std::string_view action) {
    if (statement.valid() && statement.step() == SQLITE_DONE) {
        return StorageStatus::success();
    }
    return StorageStatus::failure(std::string(action) + " local object " + name_ + ": " +
                                  statement.errorMessage());
}

}  // namespace engine
