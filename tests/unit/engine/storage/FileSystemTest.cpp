/*
 * Checks the FileSystem helpers on real files in a temporary folder: writing with parent folders
 * created on the way, errors that name the path, free space, and the choice of the assets and
 * storage folders. Failures come back as a status or an error text that the caller has to look at,
 * not as exceptions.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "TemporaryFolder.h"
#include "engine/runtime/Settings.h"
#include "engine/storage/FileSystem.h"

namespace engine {
namespace {

TEST(FileSystemTest, WriteCreatesFoldersReplacesAtomicallyAndLeavesNoTemporaryFile) {
    testing::TemporaryFolder folder;
    const auto file = folder / "gifts" / "2024" / "picture.png";
    ASSERT_TRUE(FileSystem::write(file, "first").ok());
    // The length 7 is given because the text holds a NUL after "se"; without it the string would
    // end there, and the test could not show that contents are kept byte for byte.
    ASSERT_TRUE(FileSystem::write(file, std::string("se\0cond", 7)).ok());
    EXPECT_EQ(FileSystem::read(file), std::string("se\0cond", 7));
    std::size_t entries = 0;
    // A temporary file left beside the target would raise the count to 2.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1u);

    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // Ordinary files stay readable for others, unlike the credential file with its 0600.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(FileSystemTest, FailuresAreReportedWithTheReason) {
    testing::TemporaryFolder folder;
    const auto blocker = folder / "blocker";
    ASSERT_TRUE(FileSystem::write(blocker, "a file where a folder should be").ok());

    const auto status = FileSystem::write(blocker / "inside.txt", "x");
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.error.find("blocker"), std::string::npos) << status.error;

    std::string error;
    EXPECT_FALSE(FileSystem::read(folder / "missing.txt", &error));
    EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;

    EXPECT_TRUE(FileSystem::remove(folder / "missing.txt").ok()) << "removing what is gone is fine";
    EXPECT_TRUE(FileSystem::remove(blocker).ok());
    EXPECT_FALSE(FileSystem::exists(blocker));
}

TEST(FileSystemTest, FreeSpaceIsKnownEvenForAFolderNotMadeYet) {
    testing::TemporaryFolder folder;
    // Neither "not" nor "yet" exists, so the figure cannot be asked of this path itself.
    const auto space = FileSystem::freeSpace(folder / "not" / "yet");
    ASSERT_TRUE(space);
    EXPECT_GT(*space, 0u);
}

TEST(FileSystemTest, FoldersComeFromSettingsOrBesideTheProgram) {
    testing::TemporaryFolder folder;
    // The program file is not created; only its path is used, to find the assets folder beside it.
    const auto program = folder / "bin" / "vantorra";
    ASSERT_TRUE(FileSystem::createFolders(folder / "bin" / "assets").ok());

    Settings settings;
    const auto fromProgram = FileSystem::fromSettings(settings, program, "vantorra");
    EXPECT_EQ(fromProgram.applicationFolder(), folder / "bin" / "assets");
    EXPECT_EQ(fromProgram.storageFolder(), FileSystem::defaultStorageFolder("vantorra"));

    // "packaged" and "store" are not created either, so the settings are taken as given, even
    // though bin/assets exists and would otherwise be chosen.
    settings.set("ASSETS_FOLDER", (folder / "packaged").string());
    settings.set("STORAGE_FOLDER", (folder / "store").string());
    const auto fromSettings = FileSystem::fromSettings(settings, program, "vantorra");
    EXPECT_EQ(fromSettings.applicationFolder(), folder / "packaged");
    EXPECT_EQ(fromSettings.storageFolder(), folder / "store");
}

}  // namespace
}  // namespace engine
