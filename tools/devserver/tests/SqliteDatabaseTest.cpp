/*
 * Runs the SQLite wrapper on real databases opened as ":memory:", each test with its own. The
 * tests cover statements that share one SQL text, a transaction abandoned by an exception, and one
 * database reached from two threads. The last also searches the file system for files named after
 * this process, so no other private database may be open in the process when it makes its final
 * check.
 */
#include "storage/SqliteDatabase.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <vector>

namespace devserver {
namespace {

TEST(SqliteDatabase, TheSameStatementNestedOrReusedKeepsItsOwnRowsAndBindings) {
    SqliteDatabase database(":memory:");
    database.execute("CREATE TABLE numbers (n INTEGER)");
    for (int n = 1; n <= 3; ++n) {
        database.run("INSERT INTO numbers (n) VALUES (?)", n);
    }
    constexpr const char* kAtLeast = "SELECT n FROM numbers WHERE n >= ? ORDER BY n";
    std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
    Statement outer(database, kAtLeast);
    // Parameters count from 1 and columns from 0. The outer rows are 2 and 3; the inner query
    // starts at each of them, giving 2 and 3, then 3 alone.
    outer.bind(1, 2);
    while (outer.step()) {
        Statement inner(database, kAtLeast);  // the same SQL while the first still steps
        inner.bind(1, outer.integer(0));
        while (inner.step()) {
            pairs.emplace_back(outer.integer(0), inner.integer(0));
        }
    }
    EXPECT_EQ(pairs, (std::vector<std::pair<std::int64_t, std::int64_t>>{{2, 2}, {2, 3}, {3, 3}}));

    // A reused statement starts from the top with fresh bindings, also after a half-read result.
    { Statement(database, kAtLeast).bind(1, 1).step(); }
    Statement again(database, kAtLeast);
    again.bind(1, 3);
    ASSERT_TRUE(again.step());
    EXPECT_EQ(again.integer(0), 3);
    EXPECT_FALSE(again.step());
}

TEST(SqliteDatabase, ATransactionWithoutCommitLeavesNothingBehind) {
    SqliteDatabase database(":memory:");
    database.execute("CREATE TABLE t (v TEXT)");
    try {
        Transaction transaction(database);
        database.run("INSERT INTO t (v) VALUES (?)", "kept only by a commit");
        throw std::runtime_error("refused half-way");
    } catch (const std::runtime_error&) {
    }
    // The exception destroyed `transaction` before any commit, which took the inserted row back.
    EXPECT_EQ(database.queryInteger("SELECT COUNT(*) FROM t"), 0);
    EXPECT_THROW(database.run("INSERT INTO missing (v) VALUES (?)", 1), SqliteError);
}

// The private database's files of this process, wherever the system keeps them.
std::vector<std::filesystem::path> privateFiles() {
    // The closing dash keeps process 12 from matching the files of process 123.
    const std::string prefix = "vantorra-devserver-" + std::to_string(getpid()) + "-";
    std::vector<std::filesystem::path> files;
    for (const auto& folder : {std::filesystem::path("/dev/shm"), std::filesystem::temp_directory_path()}) {
        std::error_code error;
        // With an error code, a folder that cannot be opened yields an empty range instead of an
        // exception, as on systems without /dev/shm.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().filename().string().rfind(prefix, 0) == 0) {
                files.push_back(entry.path());
            }
        }
    }
    return files;
}

TEST(SqliteDatabase, APrivateDatabaseIsOneForEveryThreadAndLeavesNoFileBehind) {
    {
        SqliteDatabase database(":memory:");
        database.execute("CREATE TABLE t (v INTEGER)");
        std::thread writer([&] { database.run("INSERT INTO t (v) VALUES (?)", 7); });
        writer.join();
        // Another thread's connection wrote it; this thread's connection reads it.
        EXPECT_EQ(database.queryInteger("SELECT v FROM t"), 7);
        EXPECT_FALSE(privateFiles().empty());
    }
    EXPECT_TRUE(privateFiles().empty());
}

}  // namespace
}  // namespace devserver
