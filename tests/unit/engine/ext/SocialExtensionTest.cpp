/*
 * Follows social events from their source to their listeners. The first test uses the event hub
 * alone; the fixture then puts the extension over a fake HTTP client, where a call leaves a
 * request, the test supplies the reply, and the resulting event lands in the heard list. Outcomes
 * decided without the network arrive on the next juggler step instead. The credential store
 * survives a rebuild of the extension, which is how a log-in carries over to the next run. The
 * last test checks which settings yield an extension and which are rejected.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ext/social/GraphSocialExtension.h"
#include "engine/net/FakeHttpClient.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Settings.h"
#include "engine/storage/MemoryCredentialStore.h"

namespace engine {
namespace {

using Kind = SocialEventKind;

TEST(SocialEventHubTest, ListenersHearTheirKindsInOrderAndMayLeaveDuringTheRound) {
    SocialEventHub hub;
    std::vector<std::string> heard;
    // Declared empty ahead of the first listener, because its callback captures both by reference
    // and uses them during the dispatch.
    Subscription second;
    Subscription late;
    // The callback names the variable being initialised here. That works because it runs only at
    // dispatch, after the assignment is done.
    Subscription first = hub.subscribe({Kind::LoggedIn, Kind::LogInFailed}, [&](const SocialEvent&) {
        heard.push_back("first");
        first.cancel();   // leaves inside its own call
        second.cancel();  // and takes a later one with it
        late = hub.subscribe({Kind::LoggedIn}, [&](const SocialEvent&) { heard.push_back("late"); });
    });
    second = hub.subscribe({Kind::LoggedIn}, [&](const SocialEvent&) { heard.push_back("second"); });
    const Subscription other =
        hub.subscribe({Kind::DialogFinished}, [&](const SocialEvent&) { heard.push_back("other"); });

    hub.dispatch({.kind = Kind::LoggedIn});
    // One round shows three rules: a listener may cancel itself, one cancelled before its turn is
    // skipped, and one added during the round is not called in it.
    EXPECT_EQ(heard, std::vector<std::string>{"first"})
        << "one subscribed during the round waits for the next";
    hub.dispatch({.kind = Kind::LoggedIn});
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "late"}));
    // Only the late listener is left. The first was subscribed to two kinds, and its single cancel
    // removed it from both.
    EXPECT_EQ(hub.listenerCount(Kind::LoggedIn), 1u);
    EXPECT_EQ(hub.listenerCount(Kind::LogInFailed), 0u);
}

// The desktop extension against a fake Graph stand-in, its short answers on a juggler the test
// moves, its session in a credential store that outlives it (the next run).
class GraphSocialExtensionTest : public ::testing::Test {
protected:
    GraphSocialExtensionTest() { restart(); }

    // Stands for the next run: the credentials, the fake client with its recorded requests, the
    // juggler and the heard list all stay. The defaults let log-ins and app requests go out to the
    // network.
    void restart(SocialLogInOutcome outcome = SocialLogInOutcome::LoggedIn,
                 SocialDialogOutcome requestOutcome = SocialDialogOutcome::Finished) {
        // Lets go of the old subscription while the extension it belongs to still exists.
        subscription = {};
        extension = std::make_shared<GraphSocialExtension>(
            GraphSocialExtension::Options{.juggler = juggler,
                                          .http = &http,
                                          .credentials = credentials,
                                          .graphRoot = "http://127.0.0.1:1/graph/",
                                          .testUser = "10000000000000004",
                                          .outcome = outcome,
                                          .requestOutcome = requestOutcome});
        // Kinds are listed one by one, so an event of a kind not named here would go unheard.
        // Extend the list when a test needs another.
        subscription = extension->subscribe(
            {Kind::LoggedIn, Kind::LogInCancelled, Kind::LogInFailed, Kind::RawGraphResponse,
             Kind::GraphRequestFailed, Kind::LogInInvalidated, Kind::DialogFinished, Kind::DialogFailed,
             Kind::DialogCancelled, Kind::ReadPermissionsUpdated, Kind::ReadPermissionRequestFailed},
            [this](const SocialEvent& event) { heard.push_back(event); });
    }
    // Works only with the LoggedIn outcome, since otherwise no request is waiting for the reply.
    // The default token has a space and a slash, so it must be encoded to fit in a URL.
    void logIn(const std::string& token = "tok en/1") {
        extension->authenticate("public_profile,user_friends");
        // The token is pasted into the JSON as it is, so one with a quote or backslash would break
        // the reply.
        http.respondNext(R"({"access_token":")" + token +
                         R"(","user_id":"10000000000000004","name":"Dana"})");
        // Drops the log-in event, so the tests count from their own first event.
        heard.clear();
    }

    // In place before the constructor body builds the first extension, so the checks for leaked
    // tokens cover its whole life.
    LogCapture log;
    std::shared_ptr<Juggler> juggler = std::make_shared<Juggler>();
    FakeHttpClient http;
    std::shared_ptr<MemoryCredentialStore> credentials = std::make_shared<MemoryCredentialStore>();
    std::shared_ptr<GraphSocialExtension> extension;
    std::vector<SocialEvent> heard;
    // Declared last and so destroyed first, before the heard list its callback writes to.
    Subscription subscription;
};

TEST_F(GraphSocialExtensionTest, ALogInIsTheTestUsersAndOutlivesTheRun) {
    extension->authenticate("public_profile,user_friends");
    ASSERT_EQ(http.requests().size(), 1u);
    EXPECT_EQ(http.last().url, "http://127.0.0.1:1/graph/dev/login");
    EXPECT_EQ(http.last().field("user"), "10000000000000004");
    EXPECT_TRUE(heard.empty()) << "nothing answers inside the call";

    http.respondNext(R"({"access_token":"secret-token","user_id":"10000000000000004"})");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, Kind::LoggedIn);
    EXPECT_TRUE(extension->isAuthenticated());
    EXPECT_EQ(extension->currentAccessToken(), "secret-token");
    EXPECT_TRUE(extension->isPermissionGranted("user_friends"));
    // Read straight from the store, because this copy is what the next run starts from.
    EXPECT_EQ(credentials->read(SocialSession::TOKEN_KEY), "secret-token");

    restart();
    EXPECT_TRUE(extension->isAuthenticated()) << "the next run finds the log-in";
    EXPECT_EQ(extension->currentAccessToken(), "secret-token");
    // The granted permissions are kept along with the token, not just the token itself.
    EXPECT_TRUE(extension->isPermissionGranted("public_profile"));
    EXPECT_FALSE(log.contains("secret-token"));
}

TEST_F(GraphSocialExtensionTest, ALogInEndsAsTheSettingOrTheNetworkSays) {
    restart(SocialLogInOutcome::Cancelled);
    extension->authenticate("public_profile,user_friends");
    EXPECT_TRUE(heard.empty());
    // A step of zero seconds is enough: the answer waits for the juggler to run, not for time to
    // pass.
    juggler->advanceTime(0.0);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, Kind::LogInCancelled);
    EXPECT_TRUE(http.requests().empty());

    // Status 0 stands for a connection that never gave an HTTP reply. The last two rows are
    // delivered as successful replies and fail only because no token can be read from them.
    const struct {
        const char* what;
        std::function<void()> answer;
    } failures[] = {
        {"a refused connection", [this] { http.failNext({.status = 0, .message = "refused"}); }},
        {"an unknown user", [this] { http.failNext({.status = 400, .message = "no such user"}); }},
        {"a reply without a token", [this] { http.respondNext(R"({"user_id":"1"})"); }},
        {"a reply that is no JSON", [this] { http.respondNext("<html>"); }},
    };
    for (const auto& failure : failures) {
        // Brings back the default outcome after the cancelled one above, so the log-in really
        // sends a request that the row can answer.
        restart();
        heard.clear();
        extension->authenticate("public_profile,user_friends");
        failure.answer();
        ASSERT_EQ(heard.size(), 1u) << failure.what;
        EXPECT_EQ(heard[0].kind, Kind::LogInFailed) << failure.what;
        EXPECT_FALSE(extension->isAuthenticated()) << failure.what;
    }
}

TEST_F(GraphSocialExtensionTest, AGraphRequestCarriesTheEncodedTokenAndTellsARefusalApart) {
    logIn("tok en/1");
    extension->graphRequest("me/");
    // The space becomes %20 and the slash %2F, while the slash in the path stays as it is.
    EXPECT_EQ(http.last().url, "http://127.0.0.1:1/graph/me/?access_token=tok%20en%2F1");
    http.respondNext(R"({"id":"10000000000000004"})");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, Kind::RawGraphResponse);
    // The body is passed on as text, unparsed, for the caller to read.
    EXPECT_EQ(heard[0].data, R"({"id":"10000000000000004"})");

    // Only the 400 is taken as the log-in no longer being valid. A server error or a lost
    // connection says nothing about the token, so both are plain request failures.
    const struct {
        int status;
        Kind expected;
    } failures[] = {
        {400, Kind::LogInInvalidated}, {500, Kind::GraphRequestFailed}, {0, Kind::GraphRequestFailed}};
    // There is no new log-in between the rows: after the 400 the following requests are still
    // sent.
    for (const auto& failure : failures) {
        heard.clear();
        extension->graphRequest("me/");
        http.failNext({.status = failure.status, .message = "no"});
        ASSERT_EQ(heard.size(), 1u) << failure.status;
        EXPECT_EQ(heard[0].kind, failure.expected) << failure.status;
    }
    // Searches for the encoded form, since that is how the token appears in a URL.
    EXPECT_FALSE(log.contains("tok%20en")) << "no URL with the token reaches the log";
}

TEST_F(GraphSocialExtensionTest, LogOutForgetsTheSessionForThisRunAndTheNext) {
    logIn();
    extension->logOut();
    // Takes effect inside the call, with neither a reply nor a juggler step.
    EXPECT_FALSE(extension->isAuthenticated());
    EXPECT_FALSE(extension->isPermissionGranted("user_friends"));
    // The stored token must go as well, or the restart below would find the log-in again.
    EXPECT_FALSE(credentials->read(SocialSession::TOKEN_KEY).has_value());
    restart();
    EXPECT_FALSE(extension->isAuthenticated());
}

TEST_F(GraphSocialExtensionTest, PermissionsAndTheFeedDialogAnswerOnTheNextFrame) {
    extension->requestReadPermissions("user_friends");
    // With nobody logged in the refusal still comes as an event on the next step, like a success
    // would.
    juggler->advanceTime(0.0);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, Kind::ReadPermissionRequestFailed) << "nobody is logged in";

    logIn();
    extension->requestReadPermissions("user_birthday");
    extension->showFeedDialog({.name = "Vantorra", .caption = "Reached Level 7"});
    EXPECT_TRUE(heard.empty());
    juggler->advanceTime(0.0);
    // Both answers come in the same step, in the order of the calls, and no HTTP reply is needed
    // for either.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].kind, Kind::ReadPermissionsUpdated);
    EXPECT_EQ(heard[1].kind, Kind::DialogFinished);
    EXPECT_TRUE(extension->isPermissionGranted("user_birthday"));
    // The dialog's text is written to the log, which is where it can be seen.
    EXPECT_TRUE(log.contains("Reached Level 7"));
}

TEST_F(GraphSocialExtensionTest, AnAppRequestIsSentAsThePlayerAndNamesItsRecipientsByIndex) {
    // An ampersand separates form fields, so this token shows that values are not split on their
    // way into the request.
    logIn("tok&en");
    const AppRequestDialogTexts texts{
        .message = "Send credits?", .title = "Vantorra", .data = R"({"type":301})", .to = "11,12"};
    extension->showAppRequestDialog(texts);
    EXPECT_EQ(http.last().url, "http://127.0.0.1:1/graph/dev/apprequests");
    EXPECT_EQ(http.last().field("access_token"), "tok&en");
    EXPECT_EQ(http.last().field("to"), "11,12");
    EXPECT_EQ(http.last().field("data"), R"({"type":301})");
    EXPECT_EQ(http.last().field("message"), "Send credits?");
    http.respondNext(R"({"request":"4242","to":["11","12"]})");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, Kind::DialogFinished);
    // The array in the reply is flattened into one field per recipient, numbered from zero: 11
    // becomes to[0] and 12 becomes to[1].
    EXPECT_EQ(heard[0].fields, (std::vector<std::pair<std::string, std::string>>{
                                   {"request", "4242"}, {"to[0]", "11"}, {"to[1]", "12"}}));

    // Every failure ends as DialogFailed, even the 400 that graphRequest() would report as an
    // invalidated log-in.
    const struct {
        const char* what;
        std::function<void()> answer;
    } failures[] = {
        {"a refused token", [this] { http.failNext({.status = 400, .message = "refused"}); }},
        {"no connection", [this] { http.failNext({.status = 0, .message = "refused"}); }},
        {"a reply naming no request", [this] { http.respondNext(R"({"to":[]})"); }},
        {"a reply that is no JSON", [this] { http.respondNext("<html>"); }},
    };
    for (const auto& failure : failures) {
        heard.clear();
        extension->showAppRequestDialog(texts);
        failure.answer();
        ASSERT_EQ(heard.size(), 1u) << failure.what;
        EXPECT_EQ(heard[0].kind, Kind::DialogFailed) << failure.what;
    }
    EXPECT_FALSE(log.contains("tok&en"));
}

TEST_F(GraphSocialExtensionTest, AnAppRequestEndsAsTheSettingSaysWithoutSendingAnything) {
    // The first two rows end as configured although a player is logged in. The third is set to
    // finish but has no player to send as, so it fails.
    const struct {
        SocialDialogOutcome outcome;
        bool loggedIn;
        Kind expected;
    } roads[] = {
        {SocialDialogOutcome::Cancelled, true, Kind::DialogCancelled},
        {SocialDialogOutcome::Failed, true, Kind::DialogFailed},
        {SocialDialogOutcome::Finished, false, Kind::DialogFailed},
    };
    for (const auto& road : roads) {
        restart(SocialLogInOutcome::LoggedIn, road.outcome);
        if (road.loggedIn) {
            logIn();
        } else {
            // Needed because the credentials outlive restart(): the log-in of the previous row
            // would otherwise be found again.
            extension->logOut();
        }
        // Counted after logIn(), which sends a request of its own, and compared rather than
        // expected to be zero because the client keeps the requests of earlier rows.
        const auto sentBefore = http.requests().size();
        heard.clear();
        extension->showAppRequestDialog({.to = "11"});
        EXPECT_TRUE(heard.empty()) << "nothing answers inside the call";
        juggler->advanceTime(0.0);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].kind, road.expected);
        EXPECT_EQ(http.requests().size(), sentBefore);
    }
}

TEST(GraphSocialExtensionSettingsTest, TheSettingsChooseTheServiceAndTheOutcome) {
    Juggler juggler;
    FakeHttpClient http;
    Settings settings;
    // The empty deleter lends the local juggler without passing on ownership. The juggler is
    // declared first, so it outlives this pointer.
    const auto borrowedJuggler = std::shared_ptr<Juggler>(&juggler, [](Juggler*) {});
    // Without SOCIAL_SERVICE the result is null rather than an error, so a caller has to check for
    // it.
    EXPECT_EQ(GraphSocialExtension::fromSettings(settings, borrowedJuggler, http, nullptr), nullptr);
    settings.set("SOCIAL_SERVICE", "graph");
    EXPECT_NE(GraphSocialExtension::fromSettings(settings, borrowedJuggler, http, nullptr), nullptr);
    settings.set("SOCIAL_REQUEST_OUTCOME", "cancelled");
    EXPECT_NE(GraphSocialExtension::fromSettings(settings, borrowedJuggler, http, nullptr), nullptr);
    settings.set("SOCIAL_LOGIN_OUTCOME", "maybe");
    EXPECT_THROW(GraphSocialExtension::fromSettings(settings, borrowedJuggler, http, nullptr), SettingsError);
    // Valid again, so the next exception can only come from the request outcome.
    settings.set("SOCIAL_LOGIN_OUTCOME", "cancelled");
    settings.set("SOCIAL_REQUEST_OUTCOME", "sent");
    EXPECT_THROW(GraphSocialExtension::fromSettings(settings, borrowedJuggler, http, nullptr), SettingsError);
}

}  // namespace
}  // namespace engine
