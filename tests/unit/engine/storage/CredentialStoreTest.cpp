/*
 * Checks that credentials survive a reopen, stay private to their owner and do not leak into logs
 * or error texts. Several tests write through one FileCredentialStore and read through another on
 * the same folder, so the answer comes from credentials.json and not from memory. The rest covers
 * leftovers of a broken-off write, a damaged file, refused writes and the failures that
 * MemoryCredentialStore can simulate.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "TemporaryFolder.h"
#include "engine/runtime/Log.h"
#include "engine/storage/FileCredentialStore.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/MemoryCredentialStore.h"

namespace engine {
namespace {

// Gives only the permission bits. A path that cannot be examined gives 0, which matches none of
// the expected modes, so a missing file fails the check too.
mode_t modeOf(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

TEST(CredentialStoreTest, FileIsPrivateAndSurvivesReopen) {
    testing::TemporaryFolder folder;
    const auto credentials = folder / "credentials";
    ASSERT_TRUE(FileSystem::createFolders(credentials, 0755).ok());  // too open: must be tightened
    {
        FileCredentialStore store(credentials);
        ASSERT_TRUE(store.write("PLAYER_SECRET", "s3cr3t \xC3\xA9").ok());
        ASSERT_TRUE(store.write("FBAccessTokenKey", "GUEST").ok());
        ASSERT_TRUE(store.remove("FBAccessTokenKey").ok());
        EXPECT_EQ(modeOf(credentials), 0700u);
        EXPECT_EQ(modeOf(store.file()), 0600u);
    }
    // perms::all is 0777; opening the store again has to bring the file back to 0600.
    std::filesystem::permissions(credentials / "credentials.json", std::filesystem::perms::all);
    FileCredentialStore reopened(credentials);
    EXPECT_EQ(modeOf(reopened.file()), 0600u) << "a file opened up by hand is tightened again";
    EXPECT_EQ(reopened.read("PLAYER_SECRET"), "s3cr3t \xC3\xA9");
    EXPECT_FALSE(reopened.read("FBAccessTokenKey"));
    ASSERT_TRUE(reopened.clear().ok());
    // A third store reads the folder, so clear must have reached the disk and not just the memory
    // of the reopened store.
    EXPECT_FALSE(FileCredentialStore(credentials).read("PLAYER_SECRET"));
}

TEST(CredentialStoreTest, TemporaryFilesOfAKilledWriteAreRemovedWhenTheStoreOpens) {
    testing::TemporaryFolder folder;
    const auto credentials = folder / "credentials";
    {
        FileCredentialStore store(credentials);
        ASSERT_TRUE(store.write("PLAYER_SECRET", "kept").ok());
    }
    // What a kill between the temporary file and its rename leaves, beside files that are not ours.
    const std::string stale[] = {".credentials.json.tmp-a1B2c3", ".credentials.json.tmp-ZZZZZZ"};
    // Each name misses the temporary pattern in one way: no leading dot, a suffix longer than six
    // characters, another base name, or no likeness at all. A looser match would delete files the
    // store did not make.
    const std::string foreign[] = {"credentials.json.tmp-a1B2c3", ".credentials.json.tmp-long-name",
                                   ".other.json.tmp-a1B2c3", "notes.txt"};
    for (const auto& name : stale) {
        ASSERT_TRUE(FileSystem::write(credentials / name, R"({"PLAYER_SECRET": "old"})").ok());
    }
    for (const auto& name : foreign) {
        ASSERT_TRUE(FileSystem::write(credentials / name, "not ours").ok());
    }
    FileCredentialStore reopened(credentials);
    EXPECT_EQ(reopened.read("PLAYER_SECRET"), "kept");
    for (const auto& name : stale) {
        EXPECT_FALSE(FileSystem::exists(credentials / name)) << name;
    }
    for (const auto& name : foreign) {
        EXPECT_TRUE(FileSystem::exists(credentials / name)) << name;
    }
}

TEST(CredentialStoreTest, DamagedFileStartsEmptyWithoutLoggingItsContent) {
    testing::TemporaryFolder folder;
    // The closing brace is missing, so the text is not valid JSON although the secret in it is
    // readable.
    ASSERT_TRUE(FileSystem::write(folder / "credentials.json", "{\"PLAYER_SECRET\": \"leaked-secret\"").ok());
    // Capturing starts before the store is built, so that messages from opening it are seen.
    LogCapture log;
    FileCredentialStore store(folder.path());
    EXPECT_FALSE(store.read("PLAYER_SECRET"));
    EXPECT_TRUE(log.contains("damaged"));
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find("leaked-secret"), std::string::npos) << line;
    }
    EXPECT_TRUE(store.write("PLAYER_SECRET", "fresh").ok());
}

TEST(CredentialStoreTest, FailedWriteKeepsTheOldValueAndNamesNoSecret) {
    testing::TemporaryFolder folder;
    // A regular file in place of a parent folder makes creating the store's folder impossible,
    // whatever rights the user has.
    ASSERT_TRUE(FileSystem::write(folder / "blocker", "").ok());
    FileCredentialStore store(folder / "blocker" / "credentials");
    const auto status = store.write("PLAYER_SECRET", "never-shown");
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.error.find("never-shown"), std::string::npos);
    EXPECT_FALSE(store.read("PLAYER_SECRET")) << "memory never claims what the disk does not hold";

    FileCredentialStore writable(folder / "credentials");
    ASSERT_TRUE(writable.write("PLAYER_SECRET", "kept").ok());
    // 0xC3 opens a two-byte UTF-8 sequence, but the parenthesis is no continuation byte, so the
    // value is not valid UTF-8.
    EXPECT_FALSE(writable.write("PLAYER_SECRET", "\xC3(").ok()) << "bytes that cannot be kept as given";
    EXPECT_EQ(FileCredentialStore(folder / "credentials").read("PLAYER_SECRET"), "kept");

    MemoryCredentialStore memory;
    ASSERT_TRUE(memory.write("K", "v").ok());
    // From here write and clear fail while read still works, so K must keep "v".
    memory.failWrites = true;
    EXPECT_FALSE(memory.write("K", "w").ok());
    EXPECT_FALSE(memory.clear().ok());
    EXPECT_EQ(memory.read("K"), "v");
}

}  // namespace
}  // namespace engine
