/*
 * Installs settings through GameServices and checks what GameConstants, AppStore and Friend make
 * of them: endpoint choice, defaults, required names and picture addresses. The installed services
 * and the endpoint flag are global state, so each test installs what it needs and the cleanup puts
 * both back. Settings come from literals, from the development file, or are left empty to reach
 * the defaults.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AppStore.h"
#include "Friend.h"
#include "GameConstants.h"
#include "common/GameServices.h"
#include "engine/runtime/Settings.h"

namespace {

class GameConstantsTest : public ::testing::Test {
protected:
    // Replaces the whole set of services, not just the settings, so a later call in the same test
    // discards the earlier values.
    void install(engine::Settings settings) {
        GameServices::install({.settings = std::make_shared<engine::Settings>(std::move(settings))});
    }
    // The flag is a static that outlives the test, and the first check of the endpoint test relies
    // on it being true.
    void TearDown() override {
        GameConstants::USE_PRODUCTION_ENDPOINT = true;
        GameServices::install({});
    }
};

TEST_F(GameConstantsTest, ServerEndpointFollowsTheFlagAtEachRead) {
    install(engine::Settings::fromJson({{"API_PRODUCTION_ENDPOINT", "https://prod.example/api/"},
                                        {"API_DEV_ENDPOINT", "https://dev.example/api/"}}));
    EXPECT_TRUE(GameConstants::USE_PRODUCTION_ENDPOINT);
    EXPECT_EQ(GameConstants::SERVER_ENDPOINT(), "https://prod.example/api/");
    // No new install follows: the address must be chosen at each call, not remembered from the
    // first one.
    GameConstants::USE_PRODUCTION_ENDPOINT = false;
    EXPECT_EQ(GameConstants::SERVER_ENDPOINT(), "https://dev.example/api/");
}

TEST_F(GameConstantsTest, DevelopmentSettingsFileFillsEveryServiceSetting) {
    install(engine::Settings::fromFile(VANTORRA_SOURCE_DIR "/config/dev.json"));
    EXPECT_EQ(GameConstants::SENDING_SALT().size(), 7u);
    EXPECT_EQ(GameConstants::RECEIVING_SALT().size(), 11u);
    EXPECT_EQ(GameConstants::APP_ID_PRODUCTION().size(), 15u);
    EXPECT_TRUE(GameConstants::STATIC_ROOT().ends_with("/ios-tessolin/"));
    EXPECT_TRUE(GameConstants::API_PRODUCTION_ENDPOINT().ends_with("/api/"));
    EXPECT_EQ(GameConstants::DEVELOPERS().size(), 3u);
    // The id is odd and above 2^53, so a double would round it to 10000000000000000 and the
    // comparison would fail.
    EXPECT_EQ(GameConstants::DEVELOPERS()[0], "10000000000000001");  // exact: ids are texts
    EXPECT_TRUE(GameConstants::DEVELOPER_TOOLS());
    EXPECT_EQ(AppStore::CURRENT_STORE(), AppStore::GOOGLE_PLAY_STORE);
    EXPECT_EQ(Friend("10000000000000001").imageURL(),
              GameConstants::GRAPH_ROOT() + "10000000000000001/picture");
}

TEST_F(GameConstantsTest, WithoutSettingsTheStoreIsGooglePlayAndDeveloperToolsAreOff) {
    install({});
    EXPECT_EQ(AppStore::CURRENT_STORE(), "GOOGLE_PLAY_STORE");
    EXPECT_FALSE(GameConstants::DEVELOPER_TOOLS());
    EXPECT_TRUE(GameConstants::DEVELOPERS().empty());
    EXPECT_EQ(GameConstants::APP_VERSION(), "1.0.0");

    install(engine::Settings::fromJson({{"CURRENT_STORE", "AMAZON_STORE"}}));
    EXPECT_EQ(AppStore::CURRENT_STORE(), AppStore::AMAZON_STORE);
}

// A plain TEST without the fixture, so it has to remove its services itself at the end.
TEST(FriendTest, DisplayNameAndAPictureAddressThatCannotBeBentByTheId) {
    GameServices::install({.settings = std::make_shared<engine::Settings>(
                               engine::Settings::fromJson({{"GRAPH_ROOT", "https://graph.example/"}}))});
    const Friend ann("1234", "Ann", "Lee");
    EXPECT_EQ(ann.displayName(), "Ann Lee");
    // The space between the names is added even when both are empty.
    EXPECT_EQ(Friend("5").displayName(), " ");
    EXPECT_EQ(ann.imageURL(), "https://graph.example/1234/picture");
    // Slash, question mark and equals sign are escaped, so the id stays one path segment and
    // cannot add a query.
    EXPECT_EQ(Friend("../me?x=1").imageURL(), "https://graph.example/..%2Fme%3Fx%3D1/picture");
    GameServices::install({});
}

TEST_F(GameConstantsTest, MissingSettingsNamesEveryEndpointAndSaltLeftOutOrEmpty) {
    auto settings = engine::Settings::fromFile(VANTORRA_SOURCE_DIR "/config/dev.json");
    EXPECT_TRUE(GameConstants::missingSettings(settings).empty());
    // An empty text and a null both count as missing. They are set in the opposite order to the
    // expected list, so the result does not follow the order of the changes.
    settings.set("SENDING_SALT", "");
    settings.set("GRAPH_ROOT", nullptr);
    EXPECT_EQ(GameConstants::missingSettings(settings),
              (std::vector<std::string>{"GRAPH_ROOT", "SENDING_SALT"}));
    EXPECT_EQ(GameConstants::missingSettings(engine::Settings()).size(),
              GameConstants::REQUIRED_SETTINGS.size());
}

}  // namespace
