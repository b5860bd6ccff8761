/*
 * Wraps one prepared statement from compiling to finalizing. The constructor compiles the SQL, the
 * bind calls fill its parameters, step() moves from row to row, and the column getters read the
 * row that step() last reached. Parameter indexes count from 1 and column indexes from 0, as
 * SQLite has it. Preparing and stepping set resultCode_; binding and reading leave it as it was.
 */
#include "engine/storage/SqliteStatement.h"

#include <sqlite3.h>

namespace engine {

SqliteStatement::SqliteStatement(sqlite3* database, std::string_view sql) : database_(database) {
    // The length goes along with the pointer, so the view needs no terminating NUL. A null
    // database becomes SQLITE_MISUSE without a call into SQLite.
    resultCode_ = database == nullptr ? SQLITE_MISUSE
                                      : sqlite3_prepare_v2(database, sql.data(), static_cast<int>(sql.size()),
                                                           &statement_, nullptr);
    if (resultCode_ != SQLITE_OK && statement_ != nullptr) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    // Finalizing a null statement does nothing, so a failed prepare needs no check here.
    sqlite3_finalize(statement_);
}

void SqliteStatement::bindNull(int index) {
    sqlite3_bind_null(statement_, index);
}

void SqliteStatement::bindInteger(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
}

void SqliteStatement::bindReal(int index, double value) {
    sqlite3_bind_double(statement_, index, value);
}

void SqliteStatement::bindText(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the view has to live no longer than
    // this call.
    sqlite3_bind_text64(statement_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int SqliteStatement::step() {
    resultCode_ = statement_ == nullptr ? SQLITE_MISUSE : sqlite3_step(statement_);
    return resultCode_;
}

int SqliteStatement::columnType(int column) const {
    return sqlite3_column_type(statement_, column);
}

std::int64_t SqliteStatement::columnInteger(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double SqliteStatement::columnReal(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string SqliteStatement::columnText(int column) const {
    // Fetch the text before its size: this call may convert the column to UTF-8, and the byte
    // count must be that of the converted form. A NULL column gives a null pointer, returned as an
    // empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(size));
}

std::string SqliteStatement::errorMessage() const {
    // The message belongs to the connection, not to this statement, so read it before another call
    // on the same database replaces it.
    return database_ == nullptr ? "no database" : sqlite3_errmsg(database_);
}

}  // namespace engine
