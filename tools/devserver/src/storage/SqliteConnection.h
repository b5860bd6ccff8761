#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace devserver {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

struct CachedStatement {
    std::unique_ptr<sqlite3_stmt, StatementFinalizer> statement;
    bool inUse = false;
};

// One open SQLite connection with the statements it has prepared. SqliteDatabase owns one per
// thread that uses the database; only that thread steps its statements.
class SqliteConnection {
public:
    // A database that need not outlive its process (`durable` false) is never synced to disk.
    SqliteConnection(const std::string& path, bool durable);

    void execute(std::string_view sql);
    // A prepared statement for the SQL: the cached one when it is free, else a fresh one (slot null).
    sqlite3_stmt* acquire(std::string_view sql, CachedStatement*& slot);
    sqlite3* handle() const { return connection_.get(); }
    [[noreturn]] void fail(std::string_view what) const;

private:
    struct Closer {
        void operator()(sqlite3* connection) const { sqlite3_close(connection); }
    };
    std::unique_ptr<sqlite3, Closer> connection_;
    // Declared after the connection, so the statements are finalized before it closes.
    std::unordered_map<std::string, CachedStatement> cache_;
};

}  // namespace devserver
