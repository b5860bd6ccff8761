#include "storage/SqliteConnection.h"

#include "storage/SqliteDatabase.h"

namespace devserver {

namespace {

// Another process on the same file (a second server, a shell) holds the write lock only briefly.
constexpr int kBusyTimeoutMs = 5000;

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path, bool durable) {
    sqlite3* raw = nullptr;
    // One thread steps this connection at a time, so SQLite's own per-connection mutex is not needed.
    const int result = sqlite3_open_v2(
        path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    connection_.reset(raw);
    if (result != SQLITE_OK) {
        fail("open " + path);
    }
    sqlite3_busy_timeout(connection_.get(), kBusyTimeoutMs);
    execute("PRAGMA foreign_keys = ON");
    execute("PRAGMA journal_mode = WAL");
    execute(durable ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = OFF");
}

void SqliteConnection::execute(std::string_view sql) {
    char* message = nullptr;
    if (sqlite3_exec(connection_.get(), std::string(sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message != nullptr ? message : "unknown error";
        sqlite3_free(message);
        throw SqliteError("SQLite: " + text);
    }
}

sqlite3_stmt* SqliteConnection::acquire(std::string_view sql, CachedStatement*& slot) {
    const auto prepare = [&] {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(connection_.get(), sql.data(), static_cast<int>(sql.size()), &raw, nullptr) !=
            SQLITE_OK) {
            fail("prepare");
        }
        return raw;
    };
    auto& cached = cache_[std::string(sql)];
    if (cached.inUse) {
        slot = nullptr;  // the same SQL is already stepping further up the stack
        return prepare();
    }
    if (!cached.statement) {
        cached.statement.reset(prepare());
    }
    cached.inUse = true;
    slot = &cached;
    return cached.statement.get();
}

void SqliteConnection::fail(std::string_view what) const {
    const char* message = connection_ ? sqlite3_errmsg(connection_.get()) : "cannot open the database";
    throw SqliteError("SQLite " + std::string(what) + ": " + message);
}

}  // namespace devserver
