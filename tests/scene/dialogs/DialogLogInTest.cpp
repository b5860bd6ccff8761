/*
 * Scene tests for the log-in dialog, with the social network, the game server and the stored data
 * all under the test's control. The social path runs from the button through the network's log-in
 * to an account fetch, whose answer is stored or turned into a notice. The guest path goes through
 * a confirmation and uses only what is stored on the device. Both report success through the
 * completion callback, so the tests watch its count together with the stored values. Time must be
 * advanced for slides and fades before a button can be pressed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "UserInfo.h"
#include "common/DataStore.h"
#include "dialogs/DialogConfirmation.h"
#include "dialogs/DialogLogIn.h"
#include "dialogs/TimedDialog.h"
#include "engine/controls/Button.h"
#include "engine/text/TextField.h"
#include "support/GameTest.h"
#include "widgets/FBConnectingIndicator.h"

namespace {

using Kind = engine::SocialEventKind;

// The log-in dialog straight on the stage, its completions counted, the network scripted.
struct DialogLogInTest : GameTest {
    // The callback only counts, so a test can tell one completion from two. The 0.4 seconds spent
    // here already run against the guest button's delay, and the fade test subtracts them.
    DialogLogInTest() {
        addPicture("dialog_bg_wide", 400, 240);
        addPicture("dialog_bg_square", 260, 260);
        addPicture("fb_login", 180, 44);
        addPicture("button_blank_wide", 160, 40);
        dialog = DialogLogIn::create([this] { ++completions; });
        stage->addChild(dialog);
        advance(0.4);  // the dialog has slid in
    }

    void press(const std::shared_ptr<engine::Button>& button) {
        const auto bounds = button->getBounds(stage.get());
        tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    // Adds each comparison as 0 or 1, giving the number of account fetches sent so far in the
    // test.
    std::size_t fetches() const {
        std::size_t count = 0;
        for (const auto& request : http.requests()) {
            count += request.url.find("LOAD_ACCOUNT_FROM_FBUID") != std::string::npos;
        }
        return count;
    }
    // The body of a refusal; the dialog decides by the code, the message text stays the same.
    static std::string failure(int code) {
        return nlohmann::json{{"error", 1}, {"code", code}, {"message", "no"}}.dump();
    }
    // Puts in place what an earlier guest session would have left: the id and the secret belong
    // together, as the account is restored from both.
    void storeGuestPair(const std::string& id) {
        DataStore::write(id, DataStore::PLAYER_GUEST_ID);
        DataStore::write(std::string("guest-secret"), DataStore::PLAYER_GUEST_SECRET);
    }
    // The guest button, then "guest" in the confirmation.
    void chooseGuest() {
        // Waits the full delay and fade from now on. That is longer than needed after the
        // constructor's 0.4, but it holds wherever the test stands.
        advance(DialogLogIn::kGuestButtonDelay + DialogLogIn::kGuestButtonFadeSeconds);
        press(dialog->guestButton());
        advance(0.4);
        const auto confirmation = findOnModalLayer<DialogConfirmation>();
        // Leaves only this helper when the confirmation is missing; the calling test goes on.
        ASSERT_NE(confirmation, nullptr);
        // Button 1 goes on as a guest, button 0 is the social log-in.
        press(confirmation->buttons().at(1));
        advance(0.4);
    }

    std::shared_ptr<DialogLogIn> dialog;
    int completions = 0;
};

TEST_F(DialogLogInTest, TheGuestButtonFadesInAfterTheSocialOne) {
    // The delay counts from the creation of the dialog, of which 0.4 seconds are gone.
    const float start = static_cast<float>(DialogLogIn::kGuestButtonDelay - 0.4);
    advance(start - 0.05);
    EXPECT_FLOAT_EQ(dialog->guestButton()->alpha(), 0.0f);
    // Starting 0.05 before the fade, this ends 0.05 past its middle, so the alpha lies clearly
    // between the two limits.
    advance(0.1 + DialogLogIn::kGuestButtonFadeSeconds / 2);
    EXPECT_GT(dialog->guestButton()->alpha(), 0.1f);
    EXPECT_LT(dialog->guestButton()->alpha(), 1.0f);
    advance(DialogLogIn::kGuestButtonFadeSeconds);
    EXPECT_FLOAT_EQ(dialog->guestButton()->alpha(), 1.0f);
}

// The social id decides how the account is kept. A real one leaves the guest id empty; a 0, sent
// as a number and not as text, marks a guest account, so its uid 31 is stored as the guest id as
// well.
TEST_F(DialogLogInTest, ASocialLogInStoresTheFetchedAccountAndAGuestOneAsTheGuestPair) {
    const struct {
        nlohmann::json fbuid;
        std::optional<std::string> guestId;
    } rows[] = {{"10000000000000004", std::nullopt}, {0, "31"}};
    for (const auto& row : rows) {
        // Clears the guest id, so each row's check sees only what its own log-in wrote.
        DataStore::write(nullptr, DataStore::PLAYER_GUEST_ID);
        // Puts the fake back to logged out, so the second row goes through the network's log-in
        // again.
        social->authenticated = false;
        const int before = completions;
        press(dialog->facebookButton());
        EXPECT_NE(findOnModalLayer<FBConnectingIndicator>(), nullptr);
        social->finishLogIn("fresh-token");
        advance(0);
        // The token handed over by the log-in must be the one sent with the fetch.
        ASSERT_EQ(http.last().field("oauth_token"), "fresh-token");
        http.respondNext(
            signedReply({{"username", "Tessa"}, {"uid", "31"}, {"fbuid", row.fbuid}, {"s", "sec-31"}}));
        advance(0);
        EXPECT_EQ(findOnModalLayer<FBConnectingIndicator>(), nullptr);
        EXPECT_EQ(completions, before + 1);
        EXPECT_EQ(DataStore::readText(DataStore::PLAYER_ID), "31");
        EXPECT_EQ(DataStore::readText(DataStore::FACEBOOK_USER_ID),
                  row.fbuid.is_string() ? "10000000000000004" : "0");
        EXPECT_EQ(credentials->read("PLAYER_SECRET"), "sec-31");
        EXPECT_EQ(DataStore::readText(DataStore::PLAYER_GUEST_ID), row.guestId);
        EXPECT_EQ(DataStore::readText(DataStore::FB_ACCESS_TOKEN_KEY), "fresh-token");
    }
    // Neither the token nor the account secret may show up in the log.
    EXPECT_FALSE(log.contains("fresh-token"));
    EXPECT_FALSE(log.contains("sec-31"));
}

// With a token already held the network's log-in is skipped: no authenticate call is made and the
// fetch goes out at once with that token.
TEST_F(DialogLogInTest, AnAuthenticatedPlayerSeesNoSocialDialogOnlyTheIndicator) {
    social->authenticated = true;
    social->accessToken = "held-token";
    press(dialog->facebookButton());
    EXPECT_TRUE(social->authenticateCalls.empty());
    EXPECT_NE(findOnModalLayer<FBConnectingIndicator>(), nullptr);
    EXPECT_EQ(http.last().field("oauth_token"), "held-token");
}

// One dialog goes through three answers in a row, and the state left by one is the start of the
// next. Completions therefore stay at 1 after the first.
TEST_F(DialogLogInTest, ServerAnswersDecideWhatFollows) {
    // 1007: no account for this social id, the owner goes on to the name entry.
    press(dialog->facebookButton());
    social->finishLogIn("new-social-token");
    advance(0);
    http.respondNext(failure(1007));
    advance(0);
    EXPECT_EQ(completions, 1);
    // The owner is called although no account was stored; the missing player id is what tells this
    // case from a real log-in.
    EXPECT_FALSE(DataStore::readText(DataStore::PLAYER_ID).has_value());

    // 1009: the notice and a log-out, the dialog stays.
    press(dialog->facebookButton());
    // No log-in is finished before this answer: the first press left the player authenticated, so
    // the second press fetched straight away.
    http.respondNext(failure(1009));
    advance(0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(findOnModalLayer<FBConnectingIndicator>(), nullptr);
    const auto notice = findOnModalLayer<TimedDialog>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->messageField()->text(), "Facebook error, \nPlease Try Again");
    EXPECT_FLOAT_EQ(notice->y(), 30.0f);
    ASSERT_EQ(social->graphRequests, std::vector<std::string>{"me/"});
    // The log-out waits for the answer to the "me/" request, so the test has to deliver one before
    // counting it.
    social->emit(Kind::RawGraphResponse);
    EXPECT_EQ(social->logOuts, 1);

    // A lost connection: nothing more; a second tap shows the network's log-in again.
    press(dialog->facebookButton());
    // Two calls for three presses: the second press needed none, and the log-out in between made
    // the third need one.
    EXPECT_EQ(social->authenticateCalls.size(), 2u);
    social->finishLogIn("third-token");
    advance(0);
    http.failNext({.status = 0, .message = "refused"});
    advance(0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(findOnModalLayer<FBConnectingIndicator>(), nullptr);
    EXPECT_EQ(dialog->parent(), stage.get());
}

// An old token is held although the player is not authenticated. Sending it after a cancel would
// fetch the account of whoever used the device before, so nothing may go out.
TEST_F(DialogLogInTest, ACancelledLogInSendsNoTokenEvenWhenTheExtensionHoldsAnOldOne) {
    social->accessToken = "previous-players-token";
    press(dialog->facebookButton());
    social->emit(Kind::LogInCancelled);
    advance(0);
    EXPECT_EQ(fetches(), 0u);
    EXPECT_EQ(findOnModalLayer<FBConnectingIndicator>(), nullptr);
    EXPECT_EQ(completions, 0);
}

// Only "55" is a number above zero, so only that row gets its account back. "0", "abc" and a
// missing id all lead to a guest without a player id, but still to one completion each.
TEST_F(DialogLogInTest, AGuestGetsTheMarkerAndHisStoredAccountBackWhenItsIdIsANumberAboveZero) {
    const struct {
        std::optional<std::string> storedGuestId;
        std::optional<std::string> playerId;
    } rows[] = {{"55", "55"}, {"0", std::nullopt}, {"abc", std::nullopt}, {std::nullopt, std::nullopt}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.storedGuestId.value_or("none"));
        // Stored values and the player in memory are both reset, otherwise the 55 of the first row
        // would show up in the later ones.
        DataStore::clearAll();
        UserInfo::resetForTests();
        if (row.storedGuestId) {
            storeGuestPair(*row.storedGuestId);
        }
        const int before = completions;
        // The previous row has used up its dialog, so each row builds its own; the completion
        // count runs on, which is why it is compared with the value before.
        dialog->destroy();
        dialog = DialogLogIn::create([this] { ++completions; });
        stage->addChild(dialog);
        advance(0.4);
        chooseGuest();
        EXPECT_EQ(completions, before + 1);
        // The marker takes the place of a social token and is written in every row, whether or not
        // an account came back.
        EXPECT_EQ(DataStore::readText(DataStore::FB_ACCESS_TOKEN_KEY), "GUEST");
        EXPECT_EQ(DataStore::readText(DataStore::PLAYER_ID), row.playerId);
        EXPECT_EQ(UserInfo::getInstance().hasPlayerId(), row.playerId.has_value());
        if (row.playerId) {
            EXPECT_EQ(DataStore::readText(DataStore::FACEBOOK_USER_ID), "0");
            // The guest secret becomes the player's secret, to be used with the restored id.
            EXPECT_EQ(credentials->read("PLAYER_SECRET"), "guest-secret");
        }
    }
    // Restoring a guest works from the device alone, without an account fetch.
    EXPECT_EQ(fetches(), 0u);
}

// The confirmation offers the social log-in once more. Choosing it must start the same log-in as
// the main button, including the logging-in state.
TEST_F(DialogLogInTest, FacebookInTheConfirmationIsTheSocialLogIn) {
    advance(DialogLogIn::kGuestButtonDelay + DialogLogIn::kGuestButtonFadeSeconds);
    press(dialog->guestButton());
    advance(0.4);
    const auto confirmation = findOnModalLayer<DialogConfirmation>();
    ASSERT_NE(confirmation, nullptr);
    press(confirmation->buttons().at(0));
    EXPECT_EQ(social->authenticateCalls.size(), 1u);
    EXPECT_TRUE(dialog->isLoggingIn());
}

}  // namespace
