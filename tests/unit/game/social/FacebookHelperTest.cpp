/*
 * Checks log-in, permissions, token handling and the feed story of the social helper against a
 * scripted extension. Setup hands the application id to the extension and installs a lasting
 * listener that stores the token of a finished log-in, whoever started it. A log-in that cannot be
 * answered at once adds its own wait, which ends at the first closing event and calls back once.
 * Several tests therefore emit further events after the closing one, to show that a finished wait
 * no longer reacts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/DataStore.h"
#include "common/QuillmoorEvent.h"
#include "social/FacebookHelper.h"
#include "support/GameTest.h"

namespace {

using Kind = engine::SocialEventKind;

// The social helper over the scripted extension; the settings name the application.
class FacebookHelperTest : public GameTest {
protected:
    FacebookHelperTest() {
        settings->set("APP_ID_PRODUCTION", "555");
        FacebookHelper::initSocialExtension();
    }

    // Starts a log-in whose answers land in `answers`.
    void startLogIn() {
        FacebookHelper::login([this](const std::string& token) {
            answers.push_back(token);
            // Read inside the callback, because a later look could not show whether the token was
            // stored before or after the answer.
            storedWhenAnswered = DataStore::readText(DataStore::FB_ACCESS_TOKEN_KEY);
        });
    }

    std::vector<std::string> answers;
    std::optional<std::string> storedWhenAnswered;
};

TEST_F(FacebookHelperTest, ALogInAnswersOnceWithATokenOnlyWhenItEndsLoggedIn) {
    const struct {
        const char* road;
        std::function<void(engine::FakeSocialExtension&)> end;
        std::string expected;
    } roads[] = {
        {"logged in", [](auto& social) { social.finishLogIn("new-token"); }, "new-token"},
        // The extension still holds the previous player's token: it must not come back.
        {"cancelled", [](auto& social) { social.emit(Kind::LogInCancelled); }, ""},
        {"failed", [](auto& social) { social.emit(Kind::LogInFailed); }, ""},
        {"logged out", [](auto& social) { social.emit(Kind::LoggedOut); }, ""},
    };
    for (const auto& road : roads) {
        answers.clear();
        // Reset in each round, because a log-in made while authenticated is answered at once
        // without the network's dialog.
        social->authenticated = false;
        social->accessToken = "previous-player";
        startLogIn();
        EXPECT_TRUE(answers.empty()) << road.road << ": nothing answers inside the call";
        EXPECT_EQ(social->authenticateCalls.back(), "public_profile,user_friends");
        road.end(*social);
        // The wait is over by now, so this second log-in must not add an answer; its token is
        // stored all the same.
        social->finishLogIn("a-later-log-in");
        EXPECT_EQ(answers, std::vector<std::string>{road.expected}) << road.road;
    }
    // Each answer overwrites the value, so this is what the last road saw. Logging out brought no
    // token, and the store still held the one left by the round before.
    EXPECT_EQ(storedWhenAnswered, "a-later-log-in") << "the token is stored before its caller hears it";
}

TEST_F(FacebookHelperTest, ALogInWhileLoggedInAnswersAtOnceAndShowsNothing) {
    social->authenticated = true;
    social->accessToken = "held-token";
    startLogIn();
    EXPECT_EQ(answers, std::vector<std::string>{"held-token"});
    EXPECT_TRUE(social->authenticateCalls.empty());
}

TEST_F(FacebookHelperTest, TwoOverlappingLogInsBothEndAtTheFirstEvent) {
    startLogIn();
    startLogIn();
    social->finishLogIn("shared-token");
    social->emit(Kind::LoggedIn);
    EXPECT_EQ(answers, (std::vector<std::string>{"shared-token", "shared-token"}));
}

TEST_F(FacebookHelperTest, SetUpRunsOnceAndKeepsOneGlobalListener) {
    social->authenticated = true;
    social->accessToken = "earlier-run";
    // The constructor has run the setup once already. This second call adds neither an
    // initialisation nor a listener, yet it stores the token of the session that is now
    // authenticated.
    FacebookHelper::initSocialExtension();
    EXPECT_EQ(social->initialisedWith, std::vector<std::string>{"555"});
    EXPECT_EQ(social->listenerCount(Kind::RawGraphResponse), 1u);
    EXPECT_EQ(DataStore::readText(DataStore::FB_ACCESS_TOKEN_KEY), "earlier-run");
    EXPECT_FALSE(log.contains("earlier-run"));

    // A log-in started elsewhere (the account link) is stored all the same.
    social->finishLogIn("linked-token");
    EXPECT_EQ(DataStore::readText(DataStore::FB_ACCESS_TOKEN_KEY), "linked-token");
}

TEST_F(FacebookHelperTest, APermissionRequestOrRefreshEndsOnlyOnItsOwnAnswer) {
    events.listen({QuillmoorEvent::FACEBOOK_USER_FRIENDS_PERMISSION_ADDED,
                   QuillmoorEvent::FACEBOOK_PERMISSIONS_REFRESHED});
    FacebookHelper::requestPermissionUserFriends();
    FacebookHelper::refreshPermissions();
    EXPECT_EQ(social->permissionRequests, std::vector<std::string>{"user_friends"});
    EXPECT_EQ(social->permissionRefreshes, 1);
    social->emit(Kind::DialogFinished);  // another dialog's answer
    social->emit(Kind::RawGraphResponse);
    EXPECT_TRUE(events.raised.empty());

    // A declined request ends the wait just as a granted one does, so the update that follows
    // finds no one waiting, and three events from the extension raise only two.
    social->emit(Kind::ReadPermissionRequestFailed);  // declined: the hearer checks for itself
    social->emit(Kind::ReadPermissionsUpdated);
    social->emit(Kind::PermissionsRefreshed);
    EXPECT_EQ(events.types(), (std::vector<std::string>{"FACEBOOK_USER_FRIENDS_PERMISSION_ADDED",
                                                        "FACEBOOK_PERMISSIONS_REFRESHED"}));
    social->granted.insert("user_friends");
    EXPECT_TRUE(FacebookHelper::hasPermissionUserFriends());
}

TEST_F(FacebookHelperTest, AnInvalidatedTokenIsProbedThenLoggedOutAndStaysStored) {
    social->finishLogIn("refused-token");
    FacebookHelper::invalidateFacebookToken();
    EXPECT_EQ(social->graphRequests, std::vector<std::string>{"me/"});
    // The probe alone logs nobody out; that waits for the extension's events, and the two emitted
    // below lead to one log-out, not two.
    EXPECT_EQ(social->logOuts, 0);
    social->emit(Kind::LogInInvalidated);
    social->emit(Kind::RawGraphResponse);
    EXPECT_EQ(social->logOuts, 1);
    EXPECT_EQ(DataStore::readText(DataStore::FB_ACCESS_TOKEN_KEY), "refused-token");

    startLogIn();
    EXPECT_EQ(social->authenticateCalls.size(), 1u) << "the next log-in shows the network's dialog again";
}

TEST_F(FacebookHelperTest, TheFeedStoryGoesOutAsSixTextsTheThirdEmpty) {
    FacebookHelper::publishFeedStoryWithParams(
        {.name = "Vantorra", .caption = "Reached Level 9", .description = "d", .link = "l", .picture = "p"});
    ASSERT_EQ(social->feedDialogs.size(), 1u);
    const auto& texts = social->feedDialogs[0];
    EXPECT_EQ(std::vector<std::string>(
                  {texts.name, texts.caption, texts.extra, texts.description, texts.link, texts.picture}),
              (std::vector<std::string>{"Vantorra", "Reached Level 9", "", "d", "l", "p"}));
}

TEST_F(FacebookHelperTest, WithoutTheExtensionALogInEndsEmptyOnTheNextFrame) {
    social = nullptr;
    reinstall();
    startLogIn();
    // Even with no extension the callback does not run inside the call; one frame of 1/60 second
    // later it gets an empty token.
    EXPECT_TRUE(answers.empty());
    advance(1.0 / 60.0);
    EXPECT_EQ(answers, std::vector<std::string>{""});
}

}  // namespace
