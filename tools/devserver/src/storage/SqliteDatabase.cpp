#include "storage/SqliteDatabase.h"

namespace devserver {

Statement::Statement(SqliteDatabase& database, std::string_view sql) : database_(database) {
    statement_ = database.acquire(sql, slot_);
}

Statement::~Statement() {
    if (slot_ != nullptr) {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        slot_->inUse = false;
    } else {
        sqlite3_finalize(statement_);
    }
}

Statement& Statement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) {
        database_.fail("bind");
    }
    return *this;
}

Statement& Statement::bind(int index, double value) {
    if (sqlite3_bind_double(statement_, index, value) != SQLITE_OK) {
        database_.fail("bind");
    }
    return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
    if (sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        database_.fail("bind");
    }
    return *this;
}

Statement& Statement::bindNull(int index) {
    if (sqlite3_bind_null(statement_, index) != SQLITE_OK) {
        database_.fail("bind");
    }
    return *this;
}

bool Statement::step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    database_.fail("step");
}

void Statement::run() {
    while (step()) {
    }
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string Statement::text(int column) const {
    const auto* bytes = sqlite3_column_text(statement_, column);
    if (bytes == nullptr) {
        return {};
    }
    return {reinterpret_cast<const char*>(bytes),
            static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

SqliteDatabase::SqliteDatabase(const std::string& path) {
    sqlite3* raw = nullptr;
    const int result = sqlite3_open_v2(
        path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    connection_.reset(raw);
    if (result != SQLITE_OK) {
        fail("open " + path);
    }
    execute("PRAGMA foreign_keys = ON");
    execute("PRAGMA journal_mode = WAL");
    execute("PRAGMA synchronous = NORMAL");
}

void SqliteDatabase::execute(std::string_view sql) {
    char* message = nullptr;
    if (sqlite3_exec(connection_.get(), std::string(sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message != nullptr ? message : "unknown error";
        sqlite3_free(message);
        throw SqliteError("SQLite: " + text);
    }
}

sqlite3_stmt* SqliteDatabase::acquire(std::string_view sql, CachedStatement*& slot) {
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

std::int64_t SqliteDatabase::lastInsertId() const {
    return sqlite3_last_insert_rowid(connection_.get());
}

int SqliteDatabase::changes() const {
    return sqlite3_changes(connection_.get());
}

void SqliteDatabase::fail(std::string_view what) const {
    const char* message = connection_ ? sqlite3_errmsg(connection_.get()) : "cannot open the database";
    throw SqliteError("SQLite " + std::string(what) + ": " + message);
}

Transaction::Transaction(SqliteDatabase& database) : database_(database) {
    database_.execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (open_) {
        try {
            database_.execute("ROLLBACK");
        } catch (const SqliteError&) {
            // SQLite has already rolled back a transaction whose statement failed.
        }
    }
}

void Transaction::commit() {
    database_.execute("COMMIT");
    open_ = false;
}

}  // namespace devserver
