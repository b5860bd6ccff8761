#pragma once

#include "storage/SqliteConnection.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

namespace devserver {

class SqliteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SqliteDatabase;

// One use of a prepared statement on the calling thread's connection. Values only ever enter SQL
// through bound parameters. Each connection keeps each SQL text prepared, so a statement used on
// every request is compiled once per thread.
class Statement {
public:
    Statement(SqliteDatabase& database, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, double value);
    Statement& bind(int index, std::string_view value);
    Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
    Statement& bindNull(int index);

    // Advances to the next row; false once the statement is done.
    bool step();
    // Runs a statement that returns no rows.
    void run();

    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;

private:
    SqliteConnection& connection_;
    sqlite3_stmt* statement_ = nullptr;
    // The cache's slot when the statement came from there; otherwise this use owns it.
    CachedStatement* slot_ = nullptr;
};

// The game's database file, in WAL mode so readers never wait for the writer. Every thread that
// uses it gets its own connection, opened on first use and closed with the database; the threads
// of a server's worker pool thus read side by side. ":memory:" gives a private database that lives
// in a file of the temporary folder (an in-memory database could not be shared between
// connections; /dev/shm where there is one), removed when the database closes.
class SqliteDatabase {
public:
    explicit SqliteDatabase(const std::string& path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    void execute(std::string_view sql);
    // Of the calling thread's last insert and last change.
    std::int64_t lastInsertId();
    int changes();

    // A single integer from a query, or nothing when it returns no row.
    template <typename... Values>
    std::optional<std::int64_t> queryInteger(std::string_view sql, const Values&... values) {
        Statement statement(*this, sql);
        int index = 1;
        (statement.bind(index++, values), ...);
        if (!statement.step()) {
            return std::nullopt;
        }
        return statement.integer(0);
    }

    template <typename... Values>
    void run(std::string_view sql, const Values&... values) {
        Statement statement(*this, sql);
        int index = 1;
        (statement.bind(index++, values), ...);
        statement.run();
    }

    // The calling thread's connection, opened on its first use.
    SqliteConnection& connection();

private:
    std::string path_;
    bool privateFile_ = false;
    std::shared_mutex connectionsMutex_;
    std::unordered_map<std::thread::id, std::unique_ptr<SqliteConnection>> connections_;
};

// Rolls back unless `commit` was reached, so a refused command leaves no half-written state.
class Transaction {
public:
    explicit Transaction(SqliteDatabase& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    SqliteDatabase& database_;
    bool open_ = true;
};

}  // namespace devserver
