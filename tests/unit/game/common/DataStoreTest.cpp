/*
 * Exercises the game's key-value store against files in temporary folders and exchangeable
 * credential stores. Secret keys are routed to the credential store and the rest to a plain store
 * in the storage folder, so several tests look behind the interface to see where a value ended up.
 * Reinstalling the services stands for a restart: it drops what was held in memory and leaves what
 * was really stored. Refused writes are the case where the two differ, as the value then lives in
 * memory until a later write succeeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "RequestForm.h"
#include "common/DataStore.h"
#include "common/GameServices.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/runtime/Log.h"
#include "engine/storage/FileCredentialStore.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/LocalObject.h"
#include "engine/storage/MemoryCredentialStore.h"
#include "support/GameTestWorld.h"

namespace {

using engine::LocalValue;

// Every byte of every file under the folder, to look for what must not be there.
std::string everythingStoredUnder(const std::filesystem::path& folder) {
    // Files are read in binary and joined, so a plain substring search covers the whole folder. It
    // finds text that is stored byte for byte.
    std::string bytes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            std::ifstream file(entry.path(), std::ios::binary);
            bytes.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
    }
    return bytes;
}

TEST(DataStoreTest, EveryKindOfValueRoundTripsAndSurvivesARestart) {
    game_testing::GameTestWorld services;
    // The integer is -(2^53 + 1), which a double would round to -9007199254740992, so it proves
    // that integers are not stored as reals. The digits in TEXT_KEY must come back as text, and
    // empty text must not turn into null. The last two keys send text and null through the
    // credential store.
    const std::pair<const char*, LocalValue> values[] = {
        {"NULL_KEY", nullptr},
        {"FLAG_KEY", true},
        {"INTEGER_KEY", std::int64_t{-9007199254740993}},
        {"REAL_KEY", 2.5},
        {"TEXT_KEY", std::string("10000000000000001")},
        {"EMPTY_TEXT_KEY", std::string()},
        {"PLAYER_SECRET", std::string("s3cr3t-player")},
        {"FBAccessTokenKey", nullptr},
    };
    for (const auto& [key, value] : values) {
        ASSERT_TRUE(DataStore::write(value, key).ok()) << key;
    }
    // The first pass reads within the run that wrote the values; the second follows a reinstall
    // and depends on what was stored.
    for (int run = 0; run < 2; ++run) {
        for (const auto& [key, value] : values) {
            // Wrapped in an optional so that a stored null counts as present and differs from the
            // empty result of a key never written.
            EXPECT_EQ(DataStore::read(key), std::optional<LocalValue>(value)) << key << " in run " << run;
        }
        EXPECT_FALSE(DataStore::read("NEVER_WRITTEN").has_value());
        services.reinstall();  // the next run opens the same files afresh
    }
}

TEST(DataStoreTest, AbsentIsToldApartFromNullAndTypedReadingsTreatBothAsNotSet) {
    game_testing::GameTestWorld services;
    DataStore::write(nullptr, "PLAYER_ID");
    ASSERT_TRUE(DataStore::read("PLAYER_ID").has_value());
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(*DataStore::read("PLAYER_ID")));
    EXPECT_FALSE(DataStore::readText("PLAYER_ID").has_value());
    EXPECT_FALSE(DataStore::readText("ABSENT").has_value());
    EXPECT_FALSE(DataStore::readFlag("ABSENT"));
    EXPECT_EQ(DataStore::readInteger("PLAYER_ID"), 0);

    DataStore::write(std::int64_t{15}, "PLAYER_ID");
    // Typed readings convert between kinds: the integer 15 reads as the text "15", and the real
    // 3.0 below as the integer 3.
    EXPECT_EQ(DataStore::readText("PLAYER_ID"), "15");
    DataStore::write(3.0, "TOP_FLOOR_REACHED");
    EXPECT_EQ(DataStore::readInteger("TOP_FLOOR_REACHED"), 3);
    // Far beyond the 64-bit integer range of about 9.2e18, where a plain cast would be undefined
    // behaviour. The reading has to fall back to 0.
    DataStore::write(1e300, "TOP_FLOOR_REACHED");
    EXPECT_EQ(DataStore::readInteger("TOP_FLOOR_REACHED"), 0);
    DataStore::write(true, "SOUND_ENABLED");
    EXPECT_TRUE(DataStore::readFlag("SOUND_ENABLED"));
}

TEST(DataStoreTest, SecretsLiveOnlyInTheCredentialStoreAndNeverInTheLog) {
    // Kept in files so that its bytes can be searched, and declared before the world so that the
    // folder outlives the store using it.
    engine::testing::TemporaryFolder credentialFolder;
    game_testing::GameTestWorld services(
        {.credentials = std::make_shared<engine::FileCredentialStore>(credentialFolder.path())});
    engine::LogCapture log;
    const std::string secrets[] = {"player-secret-7731", "guest-secret-5521", "access-token-9902"};
    DataStore::write(nullptr, "PLAYER_SECRET");  // a null first: its marker must give way to the text
    DataStore::write(secrets[0], "PLAYER_SECRET");
    DataStore::write(secrets[1], "PLAYER_GUEST_SECRET");
    DataStore::write(secrets[2], "FBAccessTokenKey");
    DataStore::write(std::string("15"), "PLAYER_ID");
    // Reading is done under the log capture too, so a secret logged on the way out would also be
    // noticed.
    DataStore::read("PLAYER_SECRET");

    const auto plain = everythingStoredUnder(services.storage.path());
    ASSERT_NE(plain.find("PLAYER_ID"), std::string::npos);  // the plain store is where we looked
    for (const auto& secret : secrets) {
        EXPECT_EQ(plain.find(secret), std::string::npos) << "a secret reached the plain store";
        EXPECT_NE(everythingStoredUnder(credentialFolder.path()).find(secret), std::string::npos);
        for (const auto& line : log.lines()) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
    EXPECT_EQ(DataStore::readText("PLAYER_SECRET"), secrets[0]);
    // A secret key accepts text or null. A number is refused, and the refusal leaves the earlier
    // secret in place.
    EXPECT_FALSE(DataStore::write(std::int64_t{5}, "PLAYER_SECRET").ok());
    EXPECT_EQ(DataStore::readText("PLAYER_SECRET"), secrets[0]);
}

TEST(DataStoreTest, ClearAllEmptiesBothStoresAndLeavesOtherLocalObjectsAlone) {
    game_testing::GameTestWorld services;
    // Shares the storage folder with the plain store under a name of its own, so clearing by
    // deleting the folder's contents would lose its count.
    engine::LocalObject review(services.storage.path(), "VantorraReview");
    review.write("RATE_COUNT", std::int64_t{4});
    DataStore::write(std::string("secret"), "PLAYER_GUEST_SECRET");
    DataStore::write(std::string("Ann"), "TEMP_PLAYER_NAME");
    engine::LogCapture log;

    EXPECT_TRUE(DataStore::clearAll().ok());
    EXPECT_TRUE(log.contains("SHARED OBJECT CLEARED"));
    EXPECT_FALSE(DataStore::read("PLAYER_GUEST_SECRET").has_value());
    EXPECT_FALSE(DataStore::read("TEMP_PLAYER_NAME").has_value());
    EXPECT_EQ(review.read("RATE_COUNT"), std::optional<LocalValue>(std::int64_t{4}));
}

TEST(DataStoreTest, ARefusedWriteKeepsTheValueForTheRunTellsThePlayerOnceAndIsRetried) {
    auto credentials = std::make_shared<engine::MemoryCredentialStore>();
    game_testing::GameTestWorld services({.credentials = credentials});
    int told = 0;
    const auto listener = QuillmoorEventDispatcher::getInstance().addEventListener(
        QuillmoorEvent::STORAGE_WRITE_FAILED, [&told](const QuillmoorEvent&) { ++told; });
    // Stored while writes still work, so that a later reading can tell the refused new value from
    // the last one saved.
    DataStore::write(std::string("old-secret"), "PLAYER_SECRET");
    credentials->failWrites = true;
    engine::LogCapture log;

    EXPECT_FALSE(DataStore::write(std::string("new-secret"), "PLAYER_SECRET").ok());
    EXPECT_TRUE(log.contains("could not write PLAYER_SECRET"));
    EXPECT_FALSE(log.contains("new-secret"));
    EXPECT_EQ(DataStore::readText("PLAYER_SECRET"), "new-secret") << "the run goes on with what it was given";
    // Replaces the value already waiting; the newest one is what the retry has to store.
    EXPECT_FALSE(DataStore::write(std::string("newer-secret"), "PLAYER_SECRET").ok());
    // The plain store is unaffected, and its write reports success even though a secret is still
    // waiting.
    EXPECT_TRUE(DataStore::write(false, "SOUND_ENABLED").ok());
    EXPECT_EQ(told, 1) << "one notice per run, however many writes fail";

    // The next change after the disk took writes again stores what was waiting.
    credentials->failWrites = false;
    EXPECT_TRUE(DataStore::write(true, "MUSIC_ENABLED").ok());
    // Asks the credential store directly, since DataStore could answer from memory and hide a
    // retry that never happened.
    EXPECT_EQ(credentials->read("PLAYER_SECRET"), "newer-secret");
    services.reinstall();
    EXPECT_EQ(DataStore::readText("PLAYER_SECRET"), "newer-secret");
    EXPECT_EQ(told, 1);
}

TEST(DataStoreTest, WithoutAUsableStoreTheRequestsStillSendTheIdSetDuringTheRun) {
    engine::testing::TemporaryFolder folder;
    // A file where the storage folder should be: every write is refused, as on a full disk.
    ASSERT_TRUE(engine::FileSystem::write(folder / "storage", "not a folder").ok());
    // Installed by hand because the usual world brings a storage folder that works. No credential
    // failure is set up here, yet the secret's write is reported as refused as well.
    GameServices::install({.storageFolder = folder / "storage",
                           .credentials = std::make_shared<engine::MemoryCredentialStore>()});
    const engine::LogCapture log;
    EXPECT_FALSE(DataStore::write(std::string("15"), "PLAYER_ID").ok());
    EXPECT_FALSE(DataStore::write(std::string("secret-15"), "PLAYER_SECRET").ok());
    const auto form = RequestForm::build("LOAD_LOBBY", {});
    // Gives the value of the first field with that name, or a visible marker, so an absent field
    // fails the comparison readably.
    const auto sent = [&form](std::string_view name) {
        const auto field =
            std::find_if(form.begin(), form.end(), [name](const auto& entry) { return entry.first == name; });
        return field == form.end() ? std::string("(absent)") : field->second;
    };
    EXPECT_EQ(sent("uid"), "15");
    EXPECT_EQ(sent("s"), "secret-15");
    // Ends the run. Nothing reached the disk, so the id has to vanish with the memory that held
    // it.
    GameServices::install({});
    EXPECT_FALSE(DataStore::read("PLAYER_ID").has_value()) << "kept for one run only";
}

}  // namespace
