/*
 * Runs SQL for many threads by giving each its own connection, found by thread id. A Statement
 * borrows a prepared statement from that connection and hands it back when destroyed, so it must
 * be used on the thread that made it and must not outlive the database. A Transaction holds only
 * for work done on the thread that began it, since another thread's statements go through another
 * connection.
 */
#include "storage/SqliteDatabase.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>

namespace devserver {

namespace {

void removeFiles(const std::string& path) {
    // WAL mode keeps two companion files beside the database; a file that does not exist is no
    // error here.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ignored;
        std::filesystem::remove(path + suffix, ignored);
    }
}

// Memory-backed where the system has such a folder, so a private database costs no disk writes.
std::filesystem::path privateFolder() {
    std::error_code error;
    const std::filesystem::path shared = "/dev/shm";
    return std::filesystem::is_directory(shared, error) ? shared : std::filesystem::temp_directory_path();
}

}  // namespace

Statement::Statement(SqliteDatabase& database, std::string_view sql) : connection_(database.connection()) {
    statement_ = connection_.acquire(sql, slot_);
}

Statement::~Statement() {
    if (slot_ != nullptr) {
        // The reset comes first: it ends a read that stopped before its last row, which would
        // otherwise keep its snapshot open. Clearing the bindings then keeps old values out of the
        // next use, and only after that is the slot marked free.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        slot_->inUse = false;
    } else {
        sqlite3_finalize(statement_);
    }
}

Statement& Statement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) {
        connection_.fail("bind");
    }
    return *this;
}

Statement& Statement::bind(int index, double value) {
    if (sqlite3_bind_double(statement_, index, value) != SQLITE_OK) {
        connection_.fail("bind");
    }
    return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, as the viewed text may be gone before the
    // statement is stepped.
    if (sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        connection_.fail("bind");
    }
    return *this;
}

Statement& Statement::bindNull(int index) {
    if (sqlite3_bind_null(statement_, index) != SQLITE_OK) {
        connection_.fail("bind");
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
    connection_.fail("step");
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
    // The text is fetched before its byte count, because the fetch may convert the value and so
    // change its length. Using the count keeps text with embedded zero bytes whole.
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

SqliteDatabase::SqliteDatabase(const std::string& path) : path_(path), privateFile_(path == ":memory:") {
    if (privateFile_) {
        // The counter gives two private databases of one process different files; the process id
        // separates processes.
        static std::atomic<int> opened{0};
        path_ = (privateFolder() / ("vantorra-devserver-" + std::to_string(getpid()) + "-" +
                                    std::to_string(++opened) + ".sqlite"))
                    .string();
        removeFiles(path_);  // left by an earlier process of the same id that did not get to close
    }
    connection();  // opens the file now, so a bad path is refused here and not on first use
}

SqliteDatabase::~SqliteDatabase() {
    // Connections close first, so SQLite has finished with the file and its companions before they
    // are removed.
    connections_.clear();
    if (privateFile_) {
        removeFiles(path_);
    }
}

SqliteConnection& SqliteDatabase::connection() {
    const auto thread = std::this_thread::get_id();
    {
        // Usually the connection exists, and a shared lock lets threads look theirs up side by
        // side.
        std::shared_lock lock(connectionsMutex_);
        const auto held = connections_.find(thread);
        if (held != connections_.end()) {
            return *held->second;
        }
    }
    // Opened without the lock, so a slow open holds up no other thread. No other thread can insert
    // this key meanwhile, as the key is the caller's own id. The map may rehash later, but the
    // connection stays at its address behind its pointer.
    auto opened = std::make_unique<SqliteConnection>(path_, !privateFile_);
    std::unique_lock lock(connectionsMutex_);
    return *connections_.emplace(thread, std::move(opened)).first->second;
}

void SqliteDatabase::execute(std::string_view sql) {
    connection().execute(sql);
}

std::int64_t SqliteDatabase::lastInsertId() {
    return sqlite3_last_insert_rowid(connection().handle());
}

int SqliteDatabase::changes() {
    return sqlite3_changes(connection().handle());
}

Transaction::Transaction(SqliteDatabase& database) : database_(database) {
    // IMMEDIATE takes the write lock at the start, so a command that reads and then writes waits
    // here, up to the busy timeout, and does not fail half way through. A second BEGIN on the same
    // thread is an error, so transactions do not nest.
    database_.run("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (open_) {
        // An exception that left a destructor would end the process, so a failed rollback is
        // swallowed.
        try {
            database_.run("ROLLBACK");
        } catch (const SqliteError&) {
            // SQLite has already rolled back a transaction whose statement failed.
        }
    }
}

void Transaction::commit() {
    database_.run("COMMIT");
    // Cleared only after COMMIT succeeded; if it throws, the destructor still rolls back.
    open_ = false;
}

}  // namespace devserver
