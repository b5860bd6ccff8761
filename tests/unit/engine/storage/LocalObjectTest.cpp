/*
 * Checks LocalObject, a store of typed values under text keys, kept in one SQLite file per object
 * name. Values are written, then read back through the same object, a reopened one or a separate
 * SQLite connection, to show that type, content and commit hold. The other tests open the store on
 * damaged, foreign, read-only or impossible locations. Opening does not throw in these cases:
 * trouble shows in openError, in the log or in the status of a later write.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <limits>

#include "TemporaryFolder.h"
#include "engine/runtime/Log.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/LocalObject.h"

namespace engine {
namespace {

TEST(LocalObjectTest, EveryTypeReadsBackAsWrittenAcrossReopen) {
    testing::TemporaryFolder folder;
    // The pairs cover each kind of value along with content that is easily lost. The quotes in
    // TEXT and in the last key would break SQL built by joining strings, and the NUL value needs
    // its length of 3 to keep the byte after "a".
    const std::pair<const char*, LocalValue> values[] = {
        {"NULL", nullptr},
        {"TRUE", true},
        {"FALSE", false},
        {"ZERO", std::int64_t{0}},
        {"ONE", std::int64_t{1}},  // an integer 1 is not the boolean true
        {"BIG", std::numeric_limits<std::int64_t>::min()},
        {"REAL", 0.1},
        {"WHOLE_REAL", 3.0},  // a real that happens to be whole stays a real
        {"EMPTY", std::string()},
        {"TEXT", std::string("caf\xC3\xA9 '; DROP TABLE local_values; --")},
        {"NUL", std::string("a\0b", 3)},
        {"k'e\"y ?1", std::string("odd keys are plain keys")},
    };
    {
        // The inner block destroys this object before the next one opens the file, so nothing can
        // be answered from its memory.
        LocalObject store(folder.path(), "Vantorra");
        ASSERT_TRUE(store.openError().empty()) << store.openError();
        for (const auto& [key, value] : values) {
            ASSERT_TRUE(store.write(key, value).ok()) << key;
        }
    }
    const LocalObject reopened(folder.path(), "Vantorra");
    for (const auto& [key, value] : values) {
        const auto read = reopened.read(key);
        ASSERT_TRUE(read) << key;
        // Comparing the variants compares the held type as well, so an integer 1 read back as
        // true, or 3.0 read back as an integer, would fail.
        EXPECT_EQ(*read, value) << key;
    }
}

TEST(LocalObjectTest, AbsentIsToldApartFromNullAndRemoveAndClearMakeAbsent) {
    testing::TemporaryFolder folder;
    LocalObject store(folder.path(), "Vantorra");
    EXPECT_FALSE(store.read("PLAYER_ID"));
    ASSERT_TRUE(store.write("PLAYER_ID", nullptr).ok());
    // read gives an optional: empty means no such key, while a stored null is a filled optional
    // that holds nullptr_t.
    ASSERT_TRUE(store.read("PLAYER_ID"));
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(*store.read("PLAYER_ID")));

    ASSERT_TRUE(store.write("PLAYER_ID", std::string("42")).ok());
    ASSERT_TRUE(store.write("TOP_FLOOR_REACHED", std::int64_t{3}).ok());
    ASSERT_TRUE(store.remove("PLAYER_ID").ok());
    EXPECT_FALSE(store.read("PLAYER_ID"));
    EXPECT_TRUE(store.read("TOP_FLOOR_REACHED"));
    ASSERT_TRUE(store.clear().ok());
    EXPECT_FALSE(store.read("TOP_FLOOR_REACHED"));
}

TEST(LocalObjectTest, NamedObjectsAreSeparateFiles) {
    testing::TemporaryFolder folder;
    LocalObject game(folder.path(), "Vantorra");
    LocalObject review(folder.path(), "VantorraReview");
    ASSERT_TRUE(game.write("K", true).ok());
    EXPECT_FALSE(review.read("K"));
    EXPECT_NE(game.file(), review.file());
    EXPECT_EQ(game.file().parent_path(), folder.path());
}

TEST(LocalObjectTest, WriteIsOnDiskWhenItReturns) {
    testing::TemporaryFolder folder;
    LocalObject store(folder.path(), "Vantorra");
    ASSERT_TRUE(store.write("SOUND_ENABLED", false).ok());

    // Another connection sees the committed row while the object is still open.
    sqlite3* other = nullptr;
    // SQLite does not show uncommitted changes to a separate connection, so finding the row here
    // proves that write had committed it.
    ASSERT_EQ(sqlite3_open_v2(store.file().c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT count(*) FROM local_values WHERE key = 'SOUND_ENABLED'", -1,
                                 &statement, nullptr),
              SQLITE_OK);
    // count(*) gives a row even when nothing matches, so the number in it has to be checked too.
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), 1);
    // The statement goes first, since sqlite3_close refuses with SQLITE_BUSY while a prepared
    // statement is still open.
    sqlite3_finalize(statement);
    sqlite3_close(other);
}

TEST(LocalObjectTest, DamagedFileIsMovedAsideAndTheObjectStartsEmpty) {
    // The first text has no SQLite header. The second has the correct 16 bytes, the final NUL
    // included, followed by 4000 bytes of 0xff, so checking the header alone would accept it. The
    // third is empty, which SQLite takes as a new database.
    const std::string damaged[] = {
        "this is not a database at all",
        std::string("SQLite format 3\0", 16) + std::string(4000, '\xff'),
        std::string(),
    };
    for (const auto& bytes : damaged) {
        testing::TemporaryFolder folder;
        ASSERT_TRUE(FileSystem::write(folder / "Vantorra.db", bytes).ok());
        LogCapture log;
        LocalObject store(folder.path(), "Vantorra");
        EXPECT_TRUE(store.openError().empty()) << store.openError();
        EXPECT_FALSE(store.read("anything"));
        EXPECT_TRUE(store.write("K", std::int64_t{1}).ok());
        EXPECT_EQ(store.read("K"), LocalValue(std::int64_t{1}));
        // The empty file is usable as it stands, so a warning and a moved-aside copy are expected
        // only for the other two.
        if (!bytes.empty()) {
            EXPECT_TRUE(log.contains("damaged")) << "a moved-aside file is logged";
            std::size_t asides = 0;
            for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
                asides += entry.path().filename().string().starts_with("Vantorra.db.corrupt-") ? 1 : 0;
            }
            EXPECT_EQ(asides, 1u);
        }
    }
}

// This file is a sound SQLite database, but its table has a single column "a" and nowhere to keep
// a key, so opening has to look at the table's shape and not just at the file format.
TEST(LocalObjectTest, ForeignTableOfTheSameNameCountsAsDamaged) {
    testing::TemporaryFolder folder;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "Vantorra.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE local_values (a INTEGER)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);

    LogCapture log;
    LocalObject store(folder.path(), "Vantorra");
    EXPECT_TRUE(store.write("K", true).ok());
    EXPECT_TRUE(log.contains("damaged"));
}

TEST(LocalObjectTest, TheFileIsPrivateAndAnOpenStorageFolderIsTightened) {
    const auto modeOf = [](const std::filesystem::path& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0u;
    };
    testing::TemporaryFolder folder;
    const auto storage = folder / "storage";
    // The folder is made beforehand with 0755, so the store has to change the mode of a folder it
    // did not create.
    ASSERT_TRUE(FileSystem::createFolders(storage, 0755).ok());
    {
        LocalObject store(storage, "Vantorra");
        ASSERT_TRUE(store.write("PLAYER_ID", std::string("42")).ok());
        EXPECT_EQ(modeOf(storage / "Vantorra.db"), 0600u);
        EXPECT_EQ(modeOf(storage), 0700u);
    }
    // A file of an older build, or one opened up by hand, is tightened and keeps its values.
    std::filesystem::permissions(storage / "Vantorra.db", std::filesystem::perms::all);
    // Both folder and file are opened to 0777, and merely opening the object, without a write,
    // must tighten both.
    std::filesystem::permissions(storage, std::filesystem::perms::all);
    const LocalObject reopened(storage, "Vantorra");
    EXPECT_EQ(modeOf(storage / "Vantorra.db"), 0600u);
    EXPECT_EQ(modeOf(storage), 0700u);
    EXPECT_EQ(reopened.read("PLAYER_ID"), LocalValue(std::string("42")));
}

TEST(LocalObjectTest, UnwritableStorageFailsEveryWriteWithAReason) {
    testing::TemporaryFolder folder;
    // A file where the storage folder should be stops writes even for root, unlike file modes.
    ASSERT_TRUE(FileSystem::write(folder / "storage", "not a folder").ok());
    LogCapture log;
    LocalObject store(folder / "storage", "Vantorra");
    EXPECT_FALSE(store.openError().empty());
    EXPECT_FALSE(store.read("K"));
    // Removing a key that was never stored and clearing must fail as well, and not pass as having
    // nothing to do.
    const StorageStatus statuses[] = {store.write("K", true), store.remove("K"), store.clear()};
    for (const auto& status : statuses) {
        EXPECT_FALSE(status.ok());
        // The reason names the object, so a log line tells which store failed.
        EXPECT_NE(status.error.find("Vantorra"), std::string::npos) << status.error;
    }
}

TEST(LocalObjectTest, ReadOnlyDatabaseFileRefusesWrites) {
    if (testing::runningAsRoot()) {
        GTEST_SKIP() << "root writes through file modes; the unwritable-folder test covers the failure road";
    }
    testing::TemporaryFolder folder;
    {
        LocalObject store(folder.path(), "Vantorra");
        ASSERT_TRUE(store.write("K", true).ok());
    }
    std::filesystem::permissions(folder / "Vantorra.db", std::filesystem::perms::owner_read);
    // The folder loses its write permission too, since SQLite creates its journal beside the
    // database and a store could otherwise replace the file.
    std::filesystem::permissions(folder.path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    LocalObject store(folder.path(), "Vantorra");
    EXPECT_EQ(store.read("K"), LocalValue(true));
    EXPECT_FALSE(store.write("K", false).ok());
    EXPECT_EQ(store.read("K"), LocalValue(true)) << "a refused write changes nothing";
    // Write permission must return before the TemporaryFolder is destroyed, because deleting
    // entries needs it. The checks above are EXPECT and not ASSERT, so a failure among them still
    // reaches this line.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
}

TEST(LocalObjectTest, NameThatIsNotAPlainFileNameIsRefused) {
    testing::TemporaryFolder folder;
    LogCapture log;
    LocalObject store(folder.path(), "../escape");
    EXPECT_FALSE(store.write("K", true).ok());
    // Joined unchecked, the name would put escape.db one level above the temporary folder.
    EXPECT_FALSE(FileSystem::exists(folder.path().parent_path() / "escape.db"));
}

}  // namespace
}  // namespace engine
