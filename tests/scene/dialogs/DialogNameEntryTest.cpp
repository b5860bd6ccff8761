/*
 * Scene tests for the dialog that asks a new player for a name and creates the account on the
 * server. A name goes from the input through the button or Enter into a CREATE_PLAYER request
 * together with the stored token. The answer then stores the account and closes the dialog, shows
 * a toast, hands back to the owner or opens an error dialog. While a request is under way further
 * submits are ignored, so the tests answer each one before sending the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "common/DataStore.h"
#include "dialogs/DialogError.h"
#include "dialogs/DialogNameEntry.h"
#include "dialogs/TimedDialog.h"
#include "engine/controls/Button.h"
#include "engine/controls/TextInput.h"
#include "engine/text/TextField.h"
#include "support/GameTest.h"

namespace {

// The name entry straight on the stage with the token a log-in left, its callbacks counted.
struct DialogNameEntryTest : GameTest {
    // The token has to be stored before a name is sent, as the request carries it; "GUEST" is what
    // the guest path of the log-in leaves. The two callbacks only count, one for a created account
    // and one for a refused token.
    DialogNameEntryTest() {
        addPicture("dialog_bg_wide", 400, 240);
        addPicture("entry_bg", 91, 34);
        addPicture("button_blank", 100, 40);
        addPicture("button_blank_wide", 160, 40);
        DataStore::write(std::string("GUEST"), DataStore::FB_ACCESS_TOKEN_KEY);
        dialog = DialogNameEntry::create([this] { ++successes; }, [this] { ++refusals; });
        stage->addChild(dialog);
        advance(0.4);  // opened: the input takes the keyboard
    }

    void press(const std::shared_ptr<engine::Button>& button) {
        const auto bounds = button->getBounds(stage.get());
        tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    std::vector<std::string> sentNames() const {
        std::vector<std::string> names;
        for (const auto& request : http.requests()) {
            if (request.url.find("CREATE_PLAYER") != std::string::npos) {
                // A request without a name field shows up as "?", so it cannot be mistaken for one
                // that sent an empty name.
                names.push_back(request.field("name").value_or("?"));
            }
        }
        return names;
    }
    static std::string failure(int code) {
        return nlohmann::json{{"error", 1}, {"code", code}, {"message", "no"}}.dump();
    }
    // Gives an empty text when no toast is on the modal layer.
    std::string toast() const {
        const auto notice = findOnModalLayer<TimedDialog>();
        return notice ? notice->messageField()->text() : "";
    }

    std::shared_ptr<DialogNameEntry> dialog;
    int successes = 0;
    int refusals = 0;
};

TEST_F(DialogNameEntryTest, TheInputTakesTheKeyboardOnceOpenAndEighteenLettersAtMost) {
    // A second dialog is made because the one from the constructor has already slid in. It gets no
    // callbacks, which the dialog must accept.
    auto fresh = DialogNameEntry::create();
    stage->addChild(fresh);
    EXPECT_FALSE(fresh->input()->isEnabled()) << "still sliding in";
    advance(0.4);
    EXPECT_TRUE(fresh->input()->hasFocus());
    EXPECT_TRUE(fresh->submitButton()->enabled());

    // More letters than the limit, many of them accented and two bytes long in UTF-8. Ending at a
    // length of 18 shows that the limit counts letters and not bytes.
    fresh->input()->insertText(
        "\u00c9l\u00e9onore\u00c5sa\u00d1o\u00ebl\u00efa\u00e9\u00e9\u00e9");  // 19 letters
    EXPECT_EQ(fresh->input()->length(), 18);
    EXPECT_EQ(fresh->placeholder(), nullptr) << "typing takes the placeholder away";
    fresh->destroy();
}

TEST_F(DialogNameEntryTest, NothingTypedAsksForANameAndSendsNothing) {
    ASSERT_NE(dialog->placeholder(), nullptr);
    EXPECT_EQ(dialog->placeholder()->text(), "(Player name)");
    press(dialog->submitButton());
    EXPECT_EQ(toast(), "Please enter a name");
    // Enter takes the same check as the button, so it sends nothing either.
    dialog->input()->pressEnter();
    EXPECT_TRUE(sentNames().empty());
    EXPECT_TRUE(dialog->input()->hasFocus());
}

// Differs from the untouched input above: typing took the placeholder away, and an erased text
// then counts as a name, though an empty one, and is sent.
TEST_F(DialogNameEntryTest, TypedThenErasedSendsTheEmptyNameWithTheStoredToken) {
    dialog->input()->insertText("T");
    dialog->input()->deleteBackward();
    press(dialog->submitButton());
    EXPECT_EQ(sentNames(), std::vector<std::string>{""});
    EXPECT_EQ(http.last().field("oauth_token"), "GUEST");
    // The button stays disabled while the answer is awaited, dimmed only slightly to 0.8.
    EXPECT_FALSE(dialog->submitButton()->enabled());
    EXPECT_FLOAT_EQ(dialog->submitButton()->alphaWhenDisabled(), 0.8f);
}

// The first Enter sends. The second Enter and the press arrive before any answer, so the list
// still holds a single name.
TEST_F(DialogNameEntryTest, EnterWhileTheNameIsOnItsWaySendsNothingMore) {
    dialog->input()->insertText("Tessa");
    dialog->input()->pressEnter();
    dialog->input()->pressEnter();
    press(dialog->submitButton());
    EXPECT_EQ(sentNames(), std::vector<std::string>{"Tessa"});
}

TEST_F(DialogNameEntryTest, ACreatedGuestAccountIsStoredWithItsGuestPairAndTheDialogCloses) {
    // A name kept from an earlier refusal; creating the account must empty it.
    DataStore::write(std::string("Old"), DataStore::TEMP_PLAYER_NAME);
    dialog->input()->insertText("Tessa");
    dialog->input()->pressEnter();
    // The fbuid of 0 makes this a guest account, so the id and the secret are stored twice: as the
    // current player and as the guest pair used to restore the account later.
    http.respondNext(signedReply({{"name", "Tessa"}, {"uid", "88"}, {"fbuid", "0"}, {"s", "new-secret"}}));
    advance(0);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(DataStore::readText(DataStore::PLAYER_USERNAME), "Tessa");
    EXPECT_EQ(DataStore::readText(DataStore::PLAYER_ID), "88");
    EXPECT_EQ(DataStore::readText(DataStore::FACEBOOK_USER_ID), "0");
    EXPECT_EQ(credentials->read("PLAYER_SECRET"), "new-secret");
    EXPECT_EQ(DataStore::readText(DataStore::PLAYER_GUEST_ID), "88");
    EXPECT_EQ(credentials->read("PLAYER_GUEST_SECRET"), "new-secret");
    EXPECT_EQ(DataStore::readText(DataStore::TEMP_PLAYER_NAME), "");
    EXPECT_TRUE(dialog->isClosing());
    // The secret is stored but must not be written to the log.
    EXPECT_FALSE(log.contains("new-secret"));
}

// One dialog takes four refusals in turn, and the typed name survives them all. The sends add up:
// three by the third refusal, a fourth that loses its connection, and a fifth from the retry.
TEST_F(DialogNameEntryTest, RefusalsByCode) {
    dialog->input()->insertText("Tessa");

    // Taken: a toast, the name stays for editing.
    dialog->input()->pressEnter();
    http.respondNext(failure(1008));
    advance(0);
    EXPECT_EQ(toast(), "That name has already been used, select a new name.");
    EXPECT_EQ(dialog->input()->text(), "Tessa");
    EXPECT_TRUE(dialog->submitButton()->enabled());

    // A refused token: the name is kept aside and the owner returns to the log-in.
    dialog->input()->pressEnter();
    http.respondNext(failure(1009));
    advance(0);
    // The owner's callback runs once, and the name kept aside saves the player from typing it
    // again after the log-in.
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(DataStore::readText(DataStore::TEMP_PLAYER_NAME), "Tessa");

    // Any other code: the error dialog, whose button only closes it.
    dialog->input()->pressEnter();
    http.respondNext(failure(1000));
    // Gives the answer time to arrive and the error dialog time to open.
    advance(0.4);
    auto error = findOnModalLayer<DialogError>();
    ASSERT_NE(error, nullptr);
    EXPECT_FALSE(error->completionBlock) << "nothing to repeat but by hand";
    EXPECT_EQ(sentNames().size(), 3u);

    // A lost connection: "Retry" sends the typed name again.
    dialog->input()->pressEnter();
    http.failNext({.status = 0, .message = "refused"});
    advance(0.4);
    error = findOnModalLayer<DialogError>();
    ASSERT_NE(error, nullptr);
    // A block is set this time, unlike after code 1000, which also shows that the newer error
    // dialog was found.
    ASSERT_TRUE(error->completionBlock);
    // Called directly in place of pressing the button; it sends without another Enter.
    error->completionBlock();
    EXPECT_EQ(sentNames().size(), 5u);
    EXPECT_EQ(sentNames().back(), "Tessa");
    EXPECT_EQ(successes, 0);
}

}  // namespace
