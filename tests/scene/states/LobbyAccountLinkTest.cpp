/*
 * These tests follow a guest who links a social account from the lobby. A tap on the log-in button
 * starts the social log-in, the test ends it by hand, and a token leads to a link request whose
 * reply the test also chooses. The outcomes are a cancelled log-in, a late success and two kinds
 * of refusal. They are checked through the stored account, the requests sent and the dialogs
 * shown. The log-in, the indicator and the link reply run on different clocks, so the advance()
 * steps between them matter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Lobby/LobbyHeadsUp.h"
#include "Tower/MapState.h"
#include "dialogs/DialogError.h"
#include "dialogs/TimedDialog.h"
#include "engine/text/TextField.h"
#include "scene/states/LobbyFixture.h"
#include "widgets/FBConnectingIndicator.h"

namespace {

// A guest in his laid-out lobby, with a social log-in that the test ends by hand.
class LobbyAccountLinkTest : public LobbyFixture {
protected:
    // The order counts. The stored player is turned into a guest by the "0" for the social id, and
    // UserInfo drops what it holds in memory before boot, so the game starts from the stored
    // values. The lobby request is then answered.
    void SetUp() override {
        LobbyFixture::SetUp();
        storePlayer();
        DataStore::write(std::string("0"), DataStore::FACEBOOK_USER_ID);
        UserInfo::resetForTests();
        boot();
        http.respondNext(lobbyReply({}));
        advance(3.0);  // the first zoom ends and the map takes touches
        ASSERT_FALSE(lobby().towerMap()->touchLocked());
        // The baseline for "nothing was sent": requests made by boot and the lobby load are
        // already in it.
        requestsBefore = http.requests().size();
    }
    void tapLogIn() {
        press(lobby().headsUp()->facebookLoginButton());
        advance(0.25);  // the log-in starts 0.2 s after the tap
    }
    // The network's log-in ends: with a token the player logged in, without one he backed out.
    void endLogIn(const std::string& token) {
        if (token.empty()) {
            social->emit(engine::SocialEventKind::LogInCancelled);
        } else {
            social->finishLogIn(token);
        }
        // A step of zero length lets the outcome be handled without using up any of the time the
        // indicator has left.
        advance(0);
    }
    int logIns() const { return static_cast<int>(social->authenticateCalls.size()); }
    template <class T>
    std::shared_ptr<T> onLobby() {
        // Searches from the last child down, so the topmost match is the one returned.
        for (int i = lobby().numChildren() - 1; i >= 0; --i) {
            if (auto found = std::dynamic_pointer_cast<T>(lobby().childAt(i))) {
                return found;
            }
        }
        return nullptr;
    }
    // Counts every link request since the start, answered or not, so a second attempt raises it to
    // 2.
    std::size_t linkRequests() const {
        std::size_t count = 0;
        for (const auto& request : http.requests()) {
            count += request.url.find("LINK_ACCOUNT_WITH_FBUID") != std::string::npos;
        }
        return count;
    }

    std::size_t requestsBefore = 0;
};

TEST_F(LobbyAccountLinkTest, ACancelledLogInSendsNothingAndShowsNothing) {
    tapLogIn();
    EXPECT_NE(onLobby<FBConnectingIndicator>(), nullptr);
    EXPECT_EQ(logIns(), 1);
    endLogIn("");
    EXPECT_EQ(onLobby<FBConnectingIndicator>(), nullptr) << "the indicator goes with the log-in";
    // Longer than the 5 s the indicator may stay, so a late request or notice would have had time
    // to appear.
    advance(6.0);
    EXPECT_EQ(http.requests().size(), requestsBefore) << "an empty token goes nowhere";
    EXPECT_EQ(onLobby<TimedDialog>(), nullptr);
    EXPECT_EQ(findOnModalLayer<DialogError>(), nullptr);

    tapLogIn();
    EXPECT_EQ(logIns(), 2) << "the player may try again";
}

TEST_F(LobbyAccountLinkTest, ALinkThatSucceedsLateStoresTheAccountAndReloadsTheLobby) {
    // Kept for comparing addresses only. The lobby it points to is replaced during the test, so it
    // must not be dereferenced afterwards.
    LobbyState* linkedFrom = &lobby();
    tapLogIn();
    endLogIn("token-not-for-logs");
    ASSERT_EQ(linkRequests(), 1u);
    EXPECT_EQ(field(lastIndex(), "oauth_token"), "token-not-for-logs");
    // The reply is held back until the indicator has gone, which shows that its end does not
    // cancel the link.
    advance(5.0);
    EXPECT_EQ(onLobby<FBConnectingIndicator>(), nullptr) << "the indicator goes after 5 s whatever happens";

    // The reply carries a new uid and a new secret, so both stored values must change from those
    // of the guest.
    http.respondTo("LINK_ACCOUNT_WITH_FBUID",
                   signedBody({{"username", "Tessa"}, {"uid", "77"}, {"fbuid", 0}, {"s", "linked-secret"}}));
    advance(0.1);
    EXPECT_EQ(DataStore::readText(DataStore::PLAYER_ID), "77");
    EXPECT_EQ(DataStore::readText(DataStore::PLAYER_GUEST_ID), "77")
        << "a guest account keeps its guest pair";
    // The secret is looked for in the credential store, while the ids are in DataStore.
    EXPECT_EQ(credentials->read("PLAYER_SECRET"), "linked-secret");
    ASSERT_EQ(game->currentStateNumber(), Game::LOBBY_STATE);
    EXPECT_NE(&lobby(), linkedFrom) << "a new lobby for the linked account";
    // The last request is the new lobby's load, and it already carries the linked id, so the
    // account was stored before the lobby was built.
    EXPECT_NE(http.last().url.find("/LOAD_LOBBY"), std::string::npos);
    EXPECT_EQ(http.last().field("uid"), "77");
    EXPECT_FALSE(log.contains("token-not-for-logs"));
    EXPECT_FALSE(log.contains("linked-secret"));
}

TEST_F(LobbyAccountLinkTest, ARefusedTokenBringsTheNoticeAndStoresNothing) {
    tapLogIn();
    endLogIn("stale-token");
    http.respondTo("LINK_ACCOUNT_WITH_FBUID",
                   nlohmann::json{{"error", 1}, {"code", 1009}, {"message", "bad token"}}.dump());
    advance(0.1);
    const auto notice = onLobby<TimedDialog>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->messageField()->text(), "Facebook error, \nPlease Try Again");
    // The notice is centred on the 568-point stage, at x 284.
    EXPECT_FLOAT_EQ(notice->x(), 568.0f / 2.0f);
    EXPECT_FLOAT_EQ(notice->y(), 30.0f);
    // The refused link leaves the stored player as it was before the tap.
    EXPECT_EQ(DataStore::readText(DataStore::PLAYER_ID), "42");
    EXPECT_EQ(game->currentStateNumber(), Game::LOBBY_STATE);
    ASSERT_EQ(social->graphRequests, std::vector<std::string>{"me/"}) << "the session is probed";
    // Answers the probe by declaring the session invalid, and that is what brings the log-out.
    social->emit(engine::SocialEventKind::LogInInvalidated);
    EXPECT_EQ(social->logOuts, 1) << "and dropped, so the next tap logs in afresh";

    advance(5.0);  // the indicator over the button goes
    tapLogIn();
    endLogIn("another-token");
    ASSERT_EQ(linkRequests(), 2u);
    // The same steps with another error code: 1009 brings the notice and the probe, 1000 must not
    // open an error dialog.
    http.respondTo("LINK_ACCOUNT_WITH_FBUID",
                   nlohmann::json{{"error", 1}, {"code", 1000}, {"message", "?"}}.dump());
    advance(0.1);
    EXPECT_EQ(findOnModalLayer<DialogError>(), nullptr) << "any other failure shows nothing";
}

}  // namespace
