/*
 * Presses the gifts button of a real lobby and follows the dialog it opens, with the test itself
 * answering the mailbox poll. SetUp boots a stored player with a social id, swaps the mailbox
 * after boot, answers the lobby request and hands two requests to the captured poll handler. The
 * tests then find the dialog among the lobby's children and watch the count label and balance
 * label react to touched rows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Lobby/LobbyHeadsUp.h"
#include "Lobby/MailboxIndicator.h"
#include "QuillmoorFBAppRequestData.h"
#include "SlotMachine/BalanceManager.h"
#include "Tower/MapState.h"
#include "UserInfo.h"
#include "dialogs/DialogRequests.h"
#include "dialogs/DialogRequestsEntry.h"
#include "engine/controls/Button.h"
#include "engine/storage/FileSystem.h"
#include "engine/text/TextField.h"
#include "scene/states/LobbyFixture.h"
#include "widgets/IncrementingTextField.h"

namespace {

// A social player's laid-out lobby whose mailbox poll the test answers.
class LobbyGiftCenterTest : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        addTowerPictures();
        for (const auto& [name, width, height] :
             std::vector<std::tuple<std::string, float, float>>{{"dialog_bg_wide", 400, 230},
                                                                {"result_bg", 280, 51},
                                                                {"profile-pic-default", 50, 50},
                                                                {"button_blank_wide", 160, 36},
                                                                {"button_close", 36, 36},
                                                                {"icon_coin", 24, 24}}) {
            addPicture(name, width, height);
        }
        // Must come before the two UserInfo setters, because storePlayer ends by resetting
        // UserInfo.
        storePlayer();
        UserInfo::getInstance().setFacebookUserId("10000000000000001");
        UserInfo::getInstance().setTopFloorReached(1);
        ASSERT_TRUE(engine::FileSystem::write(storage.path() / "1/lobby-hd.png", pictureBytes()).ok());
        boot();
        // The game's start-up installs the real mailbox; these tests answer its poll themselves.
        UserInfo::setSocialMailbox(
            {.loadFbAppRequests = [this](UserInfo::SocialMailbox::RequestsHandler done,
                                         UserInfo::SocialMailbox::ErrorHandler) { poll = done; },
             .notificationClear = [](const std::string&) {}});
        // Written out instead of using lobbyReply, which has no bonus_seconds_remaining field.
        http.respondTo("LOAD_LOBBY", signedBody({{"floors", {floor(1, false, {machine(1)})}},
                                                 {"credit_balance", 25000},
                                                 {"bonus_seconds_remaining", 3600}}));
        advance(4.0);
        ASSERT_TRUE(lobby().takesTouches());
        ASSERT_TRUE(poll) << "the gifts button reloads the mailbox";
        poll({std::make_shared<QuillmoorFBAppRequestData>("1_1", 302, "20001", "Alex Rivera", ""),
              std::make_shared<QuillmoorFBAppRequestData>("1_2", 301, "20001", "Alex Rivera", "")});
    }
    // The mailbox hook is static and its lambda captures this fixture, so it is emptied once the
    // game is destroyed; otherwise the next test could call into a dead object.
    void TearDown() override {
        LobbyFixture::TearDown();
        UserInfo::setSocialMailbox({});
    }

    MailboxIndicator& gifts() const { return *lobby().headsUp()->mailboxIndicator(); }
    // Searches from the end of the child list, so with several such dialogs the one added nearest
    // the end is returned; null means none is open.
    std::shared_ptr<DialogRequests> giftCenter() const {
        for (int i = lobby().numChildren() - 1; i >= 0; --i) {
            if (auto found = std::dynamic_pointer_cast<DialogRequests>(lobby().childAt(i))) {
                return found;
            }
        }
        return nullptr;
    }

    // Filled each time the lobby asks for requests, a later poll replacing the handler of an
    // earlier one.
    UserInfo::SocialMailbox::RequestsHandler poll;
};

TEST_F(LobbyGiftCenterTest, WhileTheTowerIsLockedTheGiftsButtonOpensNothing) {
    lobby().towerMap()->lockTouch();
    press(gifts().button());
    // The unlocked case finds the dialog right after the press, so half a second is ample for a
    // wrong opening to show.
    advance(0.5);
    EXPECT_FALSE(giftCenter());
}

TEST_F(LobbyGiftCenterTest, TheGiftsButtonOpensTheMailboxOverTheLobbyWithItsBar) {
    EXPECT_EQ(gifts().countLabel()->text(), "2");
    press(gifts().button());
    const auto dialog = giftCenter();
    ASSERT_TRUE(dialog);
    // One row more than the two requests SetUp delivered.
    ASSERT_EQ(dialog->rows().size(), 3u);
    EXPECT_EQ(dialog->rows()[0]->requestData(), UserInfo::getInstance().mailboxNotifications()[0]);

    // The plea is settled at the tap; the badge follows the mailbox.
    advance(0.4);
    dialog->onEntryTouched(dialog->rows()[1]);
    EXPECT_EQ(gifts().countLabel()->text(), "1");

    // The gift's coins fly into the lobby's own bar.
    dialog->onEntryTouched(dialog->rows()[0]);
    // The lobby loaded with 25000, so 25500 is a gift of 500; accepting the last request also
    // takes the count from 1 to none, which hides the badge.
    http.respondTo(
        "ACCEPT_FB_CREDITS_REQUEST",
        signedBody({{"success", true}, {"credit_balance", 25500}, {"multipliers", nlohmann::json::array()}}));
    advance(2.0);
    EXPECT_EQ(lobby().headsUp()->balanceManager()->balanceLabel()->text(), "25,500");
    EXPECT_FALSE(gifts().badge()->visible());
}

}  // namespace
