// Gifts and friends the whole way: the social helper and the Graph client over the real HTTP
// client and the desktop extension, against the development server in this process.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Database.h"
#include "DevServerHarness.h"
#include "Main.h"
#include "UserInfo.h"
#include "common/DataStore.h"
#include "common/GameServices.h"
#include "common/QuillmoorEvent.h"
#include "engine/ext/social/GraphSocialExtension.h"
#include "engine/net/CurlHttpClient.h"
#include "social/FacebookApi.h"
#include "social/FacebookHelper.h"
#include "support/DrainUntil.h"
#include "support/GameTest.h"

namespace {

using devserver::testing::GameClient;
using devserver::testing::RunningServer;

// The ids tie three things together: the accounts made in SetUp, the user the extension logs in
// as, and the sender and recipient expected in the mailbox.
constexpr const char* kMira = "10000000000000001";
constexpr const char* kTeo = "10000000000000002";

class SocialIntegrationTest : public GameTest {
protected:
    // The server's port is known before anything else is set up, and the game's setting and the
    // extension get the same Graph root. The services are installed once the extension exists, and
    // the player's keys are written after that.
    void SetUp() override {
        const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
        settings->set("API_PRODUCTION_ENDPOINT", base + "/api/");
        settings->set("GRAPH_ROOT", base + "/graph/");
        mira.createSocial(kMira, "Mira");
        teo.createSocial(kTeo, "Teo");
        extension = std::make_shared<engine::GraphSocialExtension>(
            engine::GraphSocialExtension::Options{.juggler = juggler,
                                                  .http = &curl,
                                                  .credentials = credentials,
                                                  .graphRoot = base + "/graph/",
                                                  .testUser = kMira});
        // The world's services, with this extension and every request on the real client.
        GameServices::install({.clock = clock,
                               .juggler = juggler,
                               .settings = settings,
                               .storageFolder = storage.path(),
                               .credentials = credentials,
                               .social = extension,
                               .assets = {.http = &curl}});
        Database::setHttpClient(&curl);
        actAs(mira);
    }

    // Switches the player by overwriting the four stored identity values. The extension's test
    // user stays Mira, so only what reads these values changes sides.
    void actAs(const GameClient& player) {
        DataStore::write(player.uid, DataStore::PLAYER_ID);
        DataStore::write(player.secret, DataStore::PLAYER_SECRET);
        DataStore::write(player.fbuid, DataStore::FACEBOOK_USER_ID);
        DataStore::write(player.token, DataStore::FB_ACCESS_TOKEN_KEY);
    }

    // Steps of 0.05 s keep game time moving while the server answers on real threads.
    bool waitFor(const std::function<bool()>& done) {
        return engine::testing::advanceUntil(
            queue, [this] { advance(0.05); }, done);
    }

    // The outcome of one read: errorID stays empty on success, and done tells an empty mailbox
    // from an answer that has not come.
    struct MailboxRead {
        std::vector<std::shared_ptr<QuillmoorFBAppRequestData>> requests;
        std::optional<int> errorID;
        bool done = false;
    };
    // Turns the callback pair into a plain return value by waiting until one of them has run; each
    // call sends a new request.
    MailboxRead readMailbox() {
        MailboxRead read;
        FacebookHelper::loadFbAppRequests(
            [&read](auto requests) {
                read.requests = std::move(requests);
                read.done = true;
            },
            [&read](const DatabaseError& error) {
                read.errorID = error.errorID;
                read.done = true;
            });
        EXPECT_TRUE(waitFor([&] { return read.done; }));
        return read;
    }

    // Comes before both players, which are built from it, while the HTTP client comes before the
    // extension that is given its address.
    RunningServer server;
    GameClient mira{server};
    GameClient teo{server};
    engine::CurlHttpClient curl{queue, Main::identity().name};
    std::shared_ptr<engine::GraphSocialExtension> extension;
};

TEST_F(SocialIntegrationTest, AGiftSentThroughTheDialogReachesTheMailboxOnceAndIsDeleted) {
    FacebookHelper::initSocialExtension();
    bool loggedIn = false;
    // An empty token does not count as a login, so the wait below would fail on it.
    FacebookHelper::login([&](const std::string& token) { loggedIn = !token.empty(); });
    ASSERT_TRUE(waitFor([&] { return loggedIn; }));

    FacebookHelper::sendRequest(kTeo, 302);
    // The report has to arrive while Mira's identity is still the stored one, so this wait must
    // stay ahead of the switch to Teo.
    ASSERT_TRUE(waitFor([&] { return !mira.call("LOAD_FB_REQUEST_EXCLUDE_IDS")["exclude_ids"].empty(); }))
        << "the sent request is reported to the game server";

    actAs(teo);
    const auto mailbox = readMailbox();
    ASSERT_FALSE(mailbox.errorID);
    ASSERT_EQ(mailbox.requests.size(), 1u) << "the dialog and its report leave one request";
    const auto& gift = *mailbox.requests[0];
    EXPECT_EQ(gift.requestType, 302);
    EXPECT_EQ(gift.senderId, kMira);
    // The full name comes from the Graph side, not from the short "Mira" given when the account
    // was made.
    EXPECT_EQ(gift.senderName, "Mira Castellan");
    // The id ends in the recipient's id, here "_10000000000000002", which ties the request to
    // Teo's mailbox.
    EXPECT_TRUE(gift.requestId.ends_with(std::string("_") + kTeo));

    FacebookHelper::notificationClear(gift.requestId);
    // Deletion gives no callback here, so the mailbox is read again and again; each check is a
    // whole request with its own wait inside.
    ASSERT_TRUE(waitFor([&] { return readMailbox().requests.empty(); }));
}

TEST_F(SocialIntegrationTest, FriendsLoadInOneBatchAndTheAppsRemovalRevokesTheToken) {
    // The error event is listened for too, so a failed load ends the wait at once and shows up in
    // the comparison of types.
    events.listen({QuillmoorEvent::FACEBOOK_FRIENDS_LOADED, QuillmoorEvent::FACEBOOK_FRIENDS_LOAD_ERROR});
    // Creating the instance first and then clearing the list keeps events raised by its creation
    // from being taken for the answer to LoadFriends.
    UserInfo::getInstance();
    events.raised.clear();
    FacebookApi().LoadFriends();
    ASSERT_TRUE(waitFor([&] { return !events.raised.empty(); }));
    EXPECT_EQ(events.types(), std::vector<std::string>{"FACEBOOK_FRIENDS_LOADED"});
    std::vector<std::string> names;
    for (const auto& person : UserInfo::getInstance().facebookFriends()) {
        names.push_back(person.displayName());
    }
    // The vectors are compared whole, so the order of the friends matters as well as who is in the
    // list.
    EXPECT_EQ(names, (std::vector<std::string>{"Teo Brandt", "Ines Okafor", "Paul Vinter", "Lena Hoskins",
                                               "Omar Reyes", "Kira Tanaka", "Nora Lindqvist", "Felix Amari"}))
        << "the invitable namesake of a friend is dropped";

    FacebookApi::removeFacebookApp();
    // The call takes no callback, so its log line is the sign that the answer has come; reading
    // the mailbox earlier could still meet a valid token.
    ASSERT_TRUE(waitFor([&] { return log.contains("removeFacebookApp: "); }));
    // An empty errorID never equals 1009, so a read that succeeds fails this check.
    EXPECT_EQ(readMailbox().errorID, 1009) << "the revoked token is refused";
    // Neither the requests nor the refusal may write the player's token to the log.
    EXPECT_FALSE(log.contains(mira.token));
}

}  // namespace
