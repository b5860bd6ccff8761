#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// One prepared statement, finalized when it goes. Values only ever reach SQL through bound
// parameters, so a key or a value can never change what a statement does.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* database, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // False when preparing failed; `resultCode()` and `errorMessage()` say why.
    bool valid() const { return statement_ != nullptr; }

    void bindNull(int index);
    void bindInteger(int index, std::int64_t value);
    void bindReal(int index, double value);
    void bindText(int index, std::string_view value);

    // sqlite3_step: SQLITE_ROW, SQLITE_DONE or an error code.
    int step();

    int columnType(int column) const;
    std::int64_t columnInteger(int column) const;
    double columnReal(int column) const;
    std::string columnText(int column) const;

    int resultCode() const { return resultCode_; }
    std::string errorMessage() const;

private:
    sqlite3* database_;
    sqlite3_stmt* statement_ = nullptr;
    int resultCode_ = 0;
};

}  // namespace engine
