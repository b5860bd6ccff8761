/*
 * These tests drive the admin menu inside a real Game and tap its buttons by caption. What a tap
 * did is then read from the places it reaches: UserInfo, DataStore, the purchase journal, the
 * recorded HTTP requests and the menu's own children. The state factory builds the admin menu and
 * returns null for other states, so a transition shows up as a number in `entered` and nowhere
 * else. Delayed effects need advance() before they can be checked. Much of the state touched here
 * is static, so tests set the values they depend on themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Database.h"
#include "Game.h"
#include "GameConstants.h"
#include "UserInfo.h"
#include "common/DataStore.h"
#include "dialogs/DialogNameEntry.h"
#include "dialogs/DialogRateUs.h"
#include "dialogs/TimedDialog.h"
#include "engine/controls/Button.h"
#include "engine/text/TextField.h"
#include "interfaces/IState.h"
#include "payments/PurchaseJournal.h"
#include "social/QMReview.h"
#include "states/AdminState.h"
#include "support/GameTest.h"

namespace {

// The menu inside the real game root, as a developer reaches it; the states it leads to are only
// written down.
struct AdminStateTest : GameTest {
    // The player ids, the factory and the stats hook are all in place before changeState, because
    // that call is what builds the menu, and its text shows both ids.
    AdminStateTest() {
        addPicture("button_blank", 100, 36);  // the packaged button's size: the column must fit
        UserInfo::getInstance().setPlayerId("42");
        UserInfo::getInstance().setFacebookUserId(GameConstants::DEVELOPERS().front());
        stage->addChild(game);
        // The state number is noted before the factory decides what to build, so a state that
        // comes back as null is recorded just the same.
        game->setStateFactory([this](int state, Game& owner) -> std::shared_ptr<IState> {
            entered.push_back(state);
            return state == Game::ADMIN_STATE ? AdminState::create(owner) : nullptr;
        });
        game->setStatsToggle([this] { ++statsToggles; });
        game->changeState(Game::ADMIN_STATE);
    }
    // The callbacks handed to the game capture this fixture. The destructor body runs before the
    // members are destroyed, so the game is ended while `entered` and `statsToggles` still exist.
    ~AdminStateTest() override { game->destroy(); }

    // Valid while the admin menu is the current state: the cast is dereferenced without a check,
    // so read what you need from the menu before leaving it.
    AdminState& menu() const { return *dynamic_cast<AdminState*>(game->currentState()); }

    // Taps the middle of the button in stage coordinates, so the touch goes through the stage as a
    // player's would: a button at x 200 and 100 wide is tapped at x 250. It returns straight after
    // the tap, because the tap may change the screen whose buttons are being walked. An unknown
    // caption is recorded as a failure, but the test runs on.
    void press(const std::string& caption) {
        for (const auto& button : menu().buttons()) {
            if (button->text() == caption) {
                const auto bounds = button->getBounds(stage.get());
                tap(bounds.x + bounds.width / 2.0f, bounds.y + bounds.height / 2.0f);
                return;
            }
        }
        ADD_FAILURE() << "no button " << caption;
    }

    // Collects the messages of the toasts still on the menu, in child order, so an older toast
    // comes before a newer one.
    std::vector<std::string> toasts() const {
        std::vector<std::string> texts;
        for (int i = 0; i < menu().numChildren(); ++i) {
            if (const auto toast = std::dynamic_pointer_cast<TimedDialog>(menu().childAt(i))) {
                texts.push_back(toast->messageField()->text());
            }
        }
        return texts;
    }

    std::shared_ptr<Game> game = Game::create();
    std::vector<int> entered;
    int statsToggles = 0;
};

TEST_F(AdminStateTest, TheMenuShowsTheIdsAndTenButtonsTopToBottom) {
    std::vector<std::string> captions;
    float lastMiddle = 0.0f;
    for (const auto& button : menu().buttons()) {
        captions.push_back(button->text());
        // The comparison is strict and starts from 0, so two buttons at one height fail, and so
        // does a first button at the very top edge.
        EXPECT_GT(button->y(), lastMiddle);
        lastMiddle = button->y();
        EXPECT_LE(button->getBounds(stage.get()).bottom(), 320.0f) << button->text() << " fits on the screen";
    }
    // The whole list is compared at once, so an added, renamed or moved button fails here and
    // needs its caption updated in the press() calls too.
    EXPECT_EQ(captions, (std::vector<std::string>{"Menu", "Font Test", "Check Machine Assets", "logout",
                                                  "toggle stats", "toggle endpoint", "review game",
                                                  "Name Entry", "Reset Top Floor Reached", "RateIt Dialog"}));
    EXPECT_EQ(menu().statsText(),
              "Version: " + GameConstants::APP_VERSION() +
                  "\nEndpoint: Production\nuid: 42\nfbuid: " + GameConstants::DEVELOPERS().front());
}

TEST_F(AdminStateTest, TwoEndpointTogglesRestoreTheFirstAndEachRequestGoesWhereTheMenuSays) {
    // Gives the development endpoint a known local address, so the prefix of the next request can
    // be checked.
    settings->set("API_DEV_ENDPOINT", "http://127.0.0.1:8788/api/");
    // Sends one request and returns the address it went to; no reply is given, since the address
    // alone matters.
    const auto sendOne = [this] {
        Database::adminCheckMachineAssets({}, 2, {}, {});
        return http.last().url;
    };
    press("toggle endpoint");
    EXPECT_FALSE(GameConstants::USE_PRODUCTION_ENDPOINT);
    EXPECT_NE(menu().statsText().find("\nEndpoint: Development\n"), std::string::npos);
    // Searching backwards from position 0 can match at the very start and nowhere else, so a
    // result of 0 means the address begins with the endpoint.
    EXPECT_EQ(sendOne().rfind("http://127.0.0.1:8788/api/", 0), 0u);
    press("toggle endpoint");
    EXPECT_TRUE(GameConstants::USE_PRODUCTION_ENDPOINT);
    EXPECT_NE(menu().statsText().find("\nEndpoint: Production\n"), std::string::npos);
    EXPECT_EQ(sendOne().rfind(GameConstants::API_PRODUCTION_ENDPOINT(), 0), 0u);
    // Both messages are expected together: the second toast joins the first and does not replace
    // it.
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Endpoint: Development", "Endpoint: Production"}));
}

TEST_F(AdminStateTest, ResetTopFloorStoresOneEvenAfterHigherFloors) {
    // Starting from 6 matters: a store that kept the higher of two values would still say 6 after
    // the reset.
    UserInfo::getInstance().setTopFloorReached(6);
    press("Reset Top Floor Reached");
    EXPECT_EQ(UserInfo::getInstance().topFloorReached(), 1);
}

TEST_F(AdminStateTest, StatsAndNameEntryGoThroughTheGameAndOverTheMenu) {
    press("toggle stats");
    // A second press must reach the hook again, which shows that each tap is passed on and not
    // just the first.
    press("toggle stats");
    EXPECT_EQ(statsToggles, 2);
    press("Name Entry");
    bool opened = false;
    for (int i = 0; i < menu().numChildren(); ++i) {
        opened = opened || std::dynamic_pointer_cast<DialogNameEntry>(menu().childAt(i)) != nullptr;
    }
    EXPECT_TRUE(opened);
    // The dialog is a child of the menu and no second state was entered, so name entry opens
    // without leaving the menu.
    EXPECT_EQ(entered, (std::vector<int>{Game::ADMIN_STATE}));
}

TEST_F(AdminStateTest, LogoutForgetsTheAccountKeepsJournalAndCountersThenEntersTheLobby) {
    // The token has to be stored before the tap, because the removal request expected below
    // carries it in its address.
    DataStore::write(std::string("tok-en"), DataStore::FB_ACCESS_TOKEN_KEY);
    ASSERT_TRUE(
        PurchaseJournal::record({"GOOGLE_PLAY_STORE", "42", "credits_1", "order-1", {{"receipt", "r"}}})
            .ok());
    // Keeps the total after adding 5; adding 0 after the logout reads that total again without
    // changing it.
    const int spins = QMReview::incrementCounter(5);

    press("logout");
    EXPECT_FALSE(UserInfo::getInstance().playerId().has_value());
    EXPECT_FALSE(UserInfo::getInstance().facebookUserId().has_value());
    EXPECT_FALSE(DataStore::readText(DataStore::FB_ACCESS_TOKEN_KEY).has_value());
    EXPECT_EQ(social->logOuts, 1);
    ASSERT_EQ(http.requests().size(), 1u) << "the app's removal, with the token read before the wipe";
    EXPECT_EQ(http.last().method, engine::FakeHttpClient::Method::Delete);
    EXPECT_NE(http.last().url.find("me/permissions?access_token=tok-en"), std::string::npos);
    EXPECT_EQ(PurchaseJournal::entries().size(), 1u) << "a paid purchase is never lost";
    EXPECT_EQ(QMReview::incrementCounter(0), spins);

    EXPECT_EQ(entered, (std::vector<int>{Game::ADMIN_STATE})) << "the menu stays a moment";
    // The extra 0.02 s carries the clock past the delay, so the check does not hang on rounding at
    // its exact end.
    advance(AdminState::kLogoutDelay + 0.02);
    EXPECT_EQ(entered, (std::vector<int>{Game::ADMIN_STATE, Game::LOBBY_STATE}));
}

TEST_F(AdminStateTest, BothRateUsButtonsOpenTheDialogOverTheMenuAndOnlyReviewGameSetsTheCount) {
    addPicture("dialog_bg_wide", 400, 230);
    addPicture("button_close", 36, 36);
    // What the review data must look like while the dialog is open. With the counter prepared at 5
    // and the review marked done, "review game" moves the counter to two below the required spins
    // and clears the mark, while "RateIt Dialog" leaves 5 and done as they were.
    struct Case {
        std::string button;
        int countWhileOpen;
        bool doneWhileOpen;
    };
    const int spins = 5;
    for (const Case& c :
         {Case{"review game", QMReview::SPINS_REQUIRED - 2, false}, Case{"RateIt Dialog", spins, true}}) {
        SCOPED_TRACE(c.button);
        // The review data is static and the first case changes it, so both values are prepared
        // again for each button.
        QMReview::adminSetViewCount(spins);
        QMReview::setReviewDone();
        press(c.button);
        advance(0.35);  // the opening slide
        std::shared_ptr<DialogRateUs> dialog;
        for (int i = 0; i < menu().numChildren() && !dialog; ++i) {
            dialog = std::dynamic_pointer_cast<DialogRateUs>(menu().childAt(i));
        }
        ASSERT_TRUE(dialog) << "opened over the menu";
        EXPECT_EQ(QMReview::getCounterValue(), c.countWhileOpen);
        EXPECT_EQ(QMReview::getReviewAlreadyDone(), c.doneWhileOpen);

        const auto corner = dialog->cornerButton()->getBounds(stage.get());
        tap(corner.x + corner.width / 2.0f, corner.y + corner.height / 2.0f);
        advance(1);
        // The shared pointer from the search keeps the dialog alive after it closes, so it can
        // still be asked whether it is on a stage.
        EXPECT_FALSE(dialog->stage()) << "the corner button closes it";
        EXPECT_TRUE(QMReview::getReviewAlreadyDone())
            << "leaving the dialog deals with this version's prompt";
        EXPECT_EQ(QMReview::getCounterValue(), c.countWhileOpen);
    }
    EXPECT_EQ(entered, (std::vector<int>{Game::ADMIN_STATE})) << "the menu stays";
}

TEST_F(AdminStateTest, TheScreenButtonsLeadToTheirStates) {
    press("Check Machine Assets");
    // The factory returned null for this state, yet its number was noted, which is all this check
    // needs.
    EXPECT_EQ(entered.back(), Game::ADMIN_CHECK_MACHINE_STATE);
}

}  // namespace
