#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace devserver {

class SqliteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SqliteDatabase;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// One use of a prepared statement. Values only ever enter SQL through bound parameters. The
// database keeps each SQL text prepared, so a statement used on every request is compiled once.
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
    SqliteDatabase& database_;
    sqlite3_stmt* statement_ = nullptr;
    // The cache's slot when the statement came from there; otherwise this use owns it.
    struct CachedStatement* slot_ = nullptr;
};

struct CachedStatement {
    std::unique_ptr<sqlite3_stmt, StatementFinalizer> statement;
    bool inUse = false;
};

class SqliteDatabase {
public:
    // Opens (and creates) the file; ":memory:" gives a private in-memory database.
    explicit SqliteDatabase(const std::string& path);

    void execute(std::string_view sql);
    std::int64_t lastInsertId() const;
    int changes() const;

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

    sqlite3* handle() const { return connection_.get(); }
    [[noreturn]] void fail(std::string_view what) const;

private:
    friend class Statement;
    // A prepared statement for the SQL: the cached one when it is free, else a fresh one (slot null).
    sqlite3_stmt* acquire(std::string_view sql, CachedStatement*& slot);

    struct Closer {
        void operator()(sqlite3* connection) const { sqlite3_close(connection); }
    };
    std::unique_ptr<sqlite3, Closer> connection_;
    // Declared after the connection, so the statements are finalized before it closes.
    std::unordered_map<std::string, CachedStatement> cache_;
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
