/*
 * Tests the gift center from the mailbox to the balance bar: its rows, taps, server replies,
 * flying coins, closing and sender pictures. The fixture puts its own mailbox functions into
 * UserInfo, keeps the poll's handler and calls it with made-up requests, and the dialog is then
 * built from what UserInfo holds. A touch on a row may send an acceptance, which the test answers
 * or fails by hand before it runs drain() and looks at the row, the mailbox, the cleared ids and
 * the bar. Requests, cleared ids and effects add up during a test, so repeated cases clear them or
 * compare differences.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QuillmoorFBAppRequestData.h"
#include "SlotMachine/BalanceManager.h"
#include "UserInfo.h"
#include "dialogs/DialogRequests.h"
#include "dialogs/DialogRequestsEntry.h"
#include "engine/controls/Button.h"
#include "engine/controls/ScrollContainer.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/events/Event.h"
#include "engine/image/PngEncoder.h"
#include "engine/storage/FileSystem.h"
#include "engine/text/TextField.h"
#include "engine/textures/DecodedImage.h"
#include "social/SenderPicture.h"
#include "support/GameTest.h"
#include "support/HudPictures.h"
#include "widgets/IncrementingTextField.h"

namespace {

using Requests = std::vector<std::shared_ptr<QuillmoorFBAppRequestData>>;
// Picks out the waiting acceptance when a test answers or fails it.
constexpr std::string_view kAccept = "ACCEPT_FB_CREDITS_REQUEST";

struct DialogRequestsTest : GameTest {
    // The options are passed on so that SenderPictureTest can reuse this whole set-up with asset
    // loaders switched on.
    explicit DialogRequestsTest(game_testing::WorldOptions options = {}) : GameTest(options) {
        game_testing::addHudPictures(*this);
        addPicture("dialog_bg_wide", 400, 230);
        addPicture("result_bg", 280, 51);
        addPicture("profile-pic-default", 50, 50);
        addPicture("button_close", 36, 36);
        addPicture("button_blank_wide", 160, 36);
        // Loading answers nothing by itself: it stores the handler in poll, and fillMailbox()
        // decides when the requests arrive. Clearing only notes the id, so tests can see which
        // notifications were removed and in what order.
        UserInfo::setSocialMailbox(
            {.loadFbAppRequests = [this](UserInfo::SocialMailbox::RequestsHandler done,
                                         UserInfo::SocialMailbox::ErrorHandler) { poll = std::move(done); },
             .notificationClear = [this](const std::string& id) { cleared.push_back(id); }});
        UserInfo::getInstance().setFacebookUserId("10000000000000001");
        UserInfo::getInstance().creditBalance = 1000;
        bar->setPosition(200, 20);
        stage->addChild(bar);
        bar->updateWithBalance();
        advance(0);
    }
    // UserInfo outlives the fixture, and the two functions above capture this, so they must be
    // taken out before the fixture is gone.
    ~DialogRequestsTest() override { UserInfo::setSocialMailbox({}); }

    // In these tests 302 makes a gift and 301 a plea for credits. The sender id matters for the
    // picture, the name for the row's texts.
    static std::shared_ptr<QuillmoorFBAppRequestData> request(const std::string& id, int type,
                                                              const std::string& sender = "20001",
                                                              const std::string& name = "Alex Rivera") {
        return std::make_shared<QuillmoorFBAppRequestData>(id, type, sender, name, "");
    }

    // The player model's mailbox holds these, as the poll left it.
    void fillMailbox(const Requests& requests) {
        UserInfo::getInstance().loadMailboxNotifications();
        // Calling an empty std::function would throw, so the helper stops here if the load did not
        // hand over its handler.
        ASSERT_TRUE(poll);
        poll(requests);
    }

    // The rows come from UserInfo's mailbox and not straight from the argument, so settling a
    // request can be checked in the same place the dialog took it from.
    void open(const Requests& requests) {
        fillMailbox(requests);
        dialog = DialogRequests::create(UserInfo::getInstance().mailboxNotifications(), bar);
        stage->addChild(dialog);
        advance(0.4);  // slid in
    }

    // A touch that begins in the middle of the row and ends that far away.
    void touchRow(std::size_t row, float dx = 0.0f, float dy = 0.0f) {
        const auto& entry = dialog->rows().at(row);
        // The row picture is 280 by 51, so (140, 25) is about its middle. Going through the row's
        // own coordinates keeps the touch right wherever the row sits on the stage.
        const engine::Point start = entry->localToGlobal({140.0f, 25.0f});
        stage->injectTouch(1, engine::TouchPhase::Began, start.x, start.y);
        // A frame passes between the two phases so that the stage handles the beginning before the
        // end arrives.
        advance(1.0 / 60.0);
        stage->injectTouch(1, engine::TouchPhase::Ended, start.x + dx, start.y + dy);
        advance(1.0 / 60.0);
    }

    // Counts from the start of the test, answered or not. A loop has to subtract the count it
    // began with.
    int acceptances() const {
        int sent = 0;
        for (const auto& each : http.requests()) {
            sent += each.field("command") == "ACCEPT_FB_CREDITS_REQUEST" ? 1 : 0;
        }
        return sent;
    }

    static std::string accepted(std::int64_t balance) {
        return signedReply(
            {{"success", true}, {"credit_balance", balance}, {"multipliers", nlohmann::json::array()}});
    }
    // A refusal is plain JSON without a signature, unlike accepted(), which goes through
    // signedReply().
    static std::string refused(int code) {
        return nlohmann::json{{"error", 1}, {"code", code}, {"message", "no"}}.dump();
    }

    std::string buttonText(std::size_t row) const { return dialog->rows().at(row)->button()->text(); }
    // Coins are added to the dialog's base layer, so whatever exceeds the count taken before the
    // tap is a coin. baseChildren has to be set after open() and before the touch; left at 0, the
    // layer's own children would count as coins.
    std::size_t coinsInFlight() const { return dialog->baseLayer()->numChildren() - baseChildren; }
    std::string shownBalance() const { return bar->balanceLabel()->text(); }

    UserInfo::SocialMailbox::RequestsHandler poll;
    std::vector<std::string> cleared;
    std::shared_ptr<BalanceManager> bar = BalanceManager::create();
    std::shared_ptr<DialogRequests> dialog;
    int baseChildren = 0;
};

TEST_F(DialogRequestsTest, OneRowPerRequestInMailboxOrderThenTheAskRow) {
    // Three types in one list: 302 and 7 both come out as gifts, 301 as a plea. The lines use the
    // first name alone, so "Alex Rivera" becomes "Alex", while one-word "Sam" stays whole.
    open({request("1_1", 302, "20001", "Alex Rivera"), request("1_2", 301, "20002", "Sam"),
          request("1_3", 7, "20003", "Jo Lee")});
    const auto& rows = dialog->rows();
    ASSERT_EQ(rows.size(), 4u);
    struct Row {
        const char* title;
        const char* line;
        const char* button;
    };
    const Row expected[] = {{"You Got Credits!", "Alex gave you credits!", "Ok"},
                            {"Help Sam", "Sam asks you to send credits!", "Send"},
                            {"You Got Credits!", "Jo gave you credits!", "Ok"}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->title()->text(), expected[i].title);
        EXPECT_EQ(rows[i]->line()->text(), expected[i].line);
        EXPECT_EQ(rows[i]->button()->text(), expected[i].button);
        EXPECT_EQ(rows[i]->button()->color(), 0x425885u);
        // Rows are stacked without gaps, 51 points each, so they start at 0, 51 and 102.
        EXPECT_FLOAT_EQ(rows[i]->y(), 51.0f * static_cast<float>(i));
    }
    // The ask row comes last, after the three requests, which is why rows() holds four.
    EXPECT_TRUE(rows[3]->isAskButton());
    EXPECT_EQ(rows[3]->button()->text(), "Ask for Credits");
    EXPECT_FALSE(dialog->emptyText());
}

TEST_F(DialogRequestsTest, AnEmptyMailboxShowsTheAskRowAndTheEmptyText) {
    open({});
    ASSERT_EQ(dialog->rows().size(), 1u);
    EXPECT_TRUE(dialog->rows()[0]->isAskButton());
    ASSERT_TRUE(dialog->emptyText());
    EXPECT_EQ(dialog->emptyText()->text(),
              "Looks like you don't have any gifts to process.\nGo ahead and ask for them!");
    EXPECT_GT(dialog->emptyText()->y(), dialog->band()->y() + dialog->rows()[0]->height())
        << "under the ask row";
}

TEST_F(DialogRequestsTest, RowsOutsideTheBandHideAsTheListScrolls) {
    Requests requests;
    for (int i = 0; i < 5; ++i) {
        requests.push_back(request("2_" + std::to_string(i), 302));
    }
    open(requests);  // five gifts and the ask row, 51 points each
    // Hiding is worked out on scrolling, so even the rows below the band are still marked visible
    // here.
    for (const auto& row : dialog->rows()) {
        EXPECT_TRUE(row->visible()) << "before the first scroll every row shows";
    }
    // At offset 60, row 0 (0 to 51) has left at the top, while row 1 (51 to 102) still shows in
    // part. Row 4 starts at 204 and shows; row 5 starts at 255, below the band's lower edge.
    dialog->band()->setVerticalScrollPosition(60.0f);
    const bool shown[] = {false, true, true, true, true, false};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(dialog->rows()[i]->visible(), shown[i]) << "row " << i;
    }
}

TEST_F(DialogRequestsTest, ATouchIsATapOnlyWhenItEndsCloseToWhereItBegan) {
    struct Case {
        float dx;
        float dy;
        bool tap;
    };
    // The cases sit on both sides of each limit: 9 across is still a tap and 10 is not, 3 down is
    // still a tap and 4 is not. Each limit is tried in both directions. The tighter one is
    // vertical, the way the list scrolls.
    for (const Case c : {Case{0, 0, true}, Case{9, 3, true}, Case{-9, -3, true}, Case{10, 0, false},
                         Case{-10, 0, false}, Case{0, 4, false}, Case{0, -4, false}}) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        open({request("3_1", 302)});
        const int before = acceptances();
        touchRow(0, c.dx, c.dy);
        EXPECT_EQ(acceptances() - before, c.tap ? 1 : 0);
        // Removed at once, without the slide, so the next case finds no old dialog lying over its
        // row.
        dialog->dismissDialog(false);
    }
}

TEST_F(DialogRequestsTest, AnAcceptedGiftTurnsDoneLeavesTheMailboxAndFliesFifteenCoins) {
    struct Case {
        const char* name;
        bool success;
        int code;
        bool settled;
        std::size_t coins;
    };
    // Codes 1014 and 1015 mean there is nothing left to accept, so the gift is settled just as on
    // success but pays no coins. With another code, 1003 here, the row and the mailbox stay as
    // they were, and the gift can be tried later.
    for (const Case c :
         {Case{"success", true, 0, true, 15}, Case{"already accepted", false, 1014, true, 0},
          Case{"no such gift", false, 1015, true, 0}, Case{"other code", false, 1003, false, 0}}) {
        SCOPED_TRACE(c.name);
        cleared.clear();
        // A successful case leaves the balance at 1500, so every case goes back to 1000, in the
        // model and on the bar.
        UserInfo::getInstance().creditBalance = 1000;
        bar->updateWithBalance();
        open({request("4_1", 302), request("4_2", 302)});
        // Taken before the tap, since the coins join the same layer once the reply is handled.
        baseChildren = dialog->baseLayer()->numChildren();
        touchRow(0);
        http.respondTo(kAccept, c.success ? accepted(1500) : refused(c.code));
        drain();
        EXPECT_EQ(buttonText(0), c.settled ? "Done!" : "Ok");
        EXPECT_EQ(dialog->rows()[0]->hasBeenClaimed(), c.settled);
        // Two gifts went in, so one is left when the first is settled and two when it is not.
        EXPECT_EQ(UserInfo::getInstance().mailboxNotifications().size(), c.settled ? 1u : 2u);
        EXPECT_EQ(cleared, c.settled ? std::vector<std::string>{"4_1"} : std::vector<std::string>{});
        EXPECT_EQ(coinsInFlight(), c.coins);
        EXPECT_EQ(buttonText(1), "Ok") << "the other row waits";
        // Long enough for the last coin to land and the bar to finish counting, so the label can
        // be compared with its final value.
        advance(2.0);
        EXPECT_EQ(coinsInFlight(), 0u);
        EXPECT_EQ(shownBalance(), c.success ? "1,500" : "1,000");
        dialog->dismissDialog(false);
    }
}

TEST_F(DialogRequestsTest, AGiftWithNoConnectionWaitsAndCanBeTappedAgainButNotWhileItIsAccepted) {
    open({request("5_1", 302)});
    touchRow(0);
    touchRow(0);  // the first acceptance is still on its way
    EXPECT_EQ(acceptances(), 1);
    // A lost connection says nothing about the gift, so it must stay in the mailbox and its row
    // must take taps again.
    http.failTo(kAccept, {0, "connection refused"});
    drain();
    EXPECT_EQ(buttonText(0), "Ok");
    EXPECT_EQ(UserInfo::getInstance().mailboxNotifications().size(), 1u);

    touchRow(0);
    EXPECT_EQ(acceptances(), 2);
    http.respondTo(kAccept, accepted(1500));
    drain();
    EXPECT_EQ(buttonText(0), "Done!");
    // Emptied first, so that a sound heard below can only come from the tap on the handled row.
    effects.clear();
    touchRow(0);
    EXPECT_EQ(acceptances(), 2) << "a handled row ignores taps";
    EXPECT_TRUE(effects.empty()) << "and plays no sound";
}

TEST_F(DialogRequestsTest, APleaIsAnsweredAndSettledAtTheTap) {
    open({request("6_1", 301, "20002", "Sam")});
    effects.clear();
    touchRow(0);
    EXPECT_EQ(effects, std::vector<std::string>{"button_press"});
    // No reply is played and drain() is not called: the plea is settled within the touch itself.
    EXPECT_EQ(buttonText(0), "Done!");
    EXPECT_TRUE(UserInfo::getInstance().mailboxNotifications().empty());
    EXPECT_EQ(cleared, std::vector<std::string>{"6_1"});
    EXPECT_EQ(acceptances(), 0) << "no server command for a plea";
}

TEST_F(DialogRequestsTest, AnAcceptanceThatAnswersAfterTheCloseSettlesTheGiftAndLeavesTheBarAlone) {
    open({request("7_1", 302)});
    touchRow(0);
    // Triggers the button directly, since this test is about the close and not about where the
    // button lies.
    dialog->closeButton()->dispatchEventWith(engine::Event::TRIGGERED);
    advance(1.0);
    EXPECT_FALSE(dialog->parent()) << "closed";
    // The test lets go of its dialog before the reply comes, so handling the reply must not depend
    // on the test keeping the dialog alive.
    dialog.reset();
    http.respondTo(kAccept, accepted(1500));
    drain();
    advance(2.0);
    // The server has taken the gift, so it must leave the mailbox even with no dialog to show it.
    // Otherwise it would be offered again.
    EXPECT_TRUE(UserInfo::getInstance().mailboxNotifications().empty());
    EXPECT_EQ(cleared, std::vector<std::string>{"7_1"});
    EXPECT_EQ(shownBalance(), "1,000") << "no coins, no roll-up";
}

TEST_F(DialogRequestsTest, ClosingWhileCoinsFlyCountsTheBarUpAndNothingTicksAfter) {
    open({request("8_1", 302)});
    touchRow(0);
    http.respondTo(kAccept, accepted(1500));
    drain();
    // Stops in the middle of the flight, with the bar part of the way from 1,000 to 1,500. The
    // close has to bring the bar to the full amount without the remaining coins.
    advance(0.6);  // a few coins have landed
    dialog->closeButton()->dispatchEventWith(engine::Event::TRIGGERED);
    advance(0.5);  // the roll-up counts for half a second
    EXPECT_EQ(shownBalance(), "1,500");
    // Coins still in flight at the close would have landed by now, so a late one would have
    // changed the label.
    advance(2.0);
    EXPECT_EQ(shownBalance(), "1,500");
}

TEST_F(DialogRequestsTest, TheAskRowClosesTheGiftCenterAndAsksTheLobbyHalfASecondLater) {
    auto lobby = std::make_shared<DialogRequests::Lobby>();
    int pickers = 0;
    lobby->showFriendPicker = [&pickers] { ++pickers; };
    open({request("9_1", 302)});
    // Set after open(), because open() makes a new dialog each time. The dialog opened further
    // down therefore has no lobby.
    dialog->lobby = lobby;
    touchRow(1);
    EXPECT_TRUE(dialog->isClosing());
    // The touch's last frame has already used 1/60 s, so this check is at about 0.47 s and the
    // next at about 0.57 s, either side of the half second.
    advance(0.45);
    EXPECT_EQ(pickers, 0);
    advance(0.1);
    EXPECT_EQ(pickers, 1);
    advance(1.0);
    EXPECT_EQ(pickers, 1);

    // The mailbox is now empty, so the ask row is row 0 instead of row 1.
    open({});
    touchRow(0);  // no lobby held: it only closes
    advance(1.0);
    EXPECT_FALSE(dialog->parent());
    EXPECT_EQ(pickers, 1);
}

// With a renderer, so a fetched or kept picture really replaces the placeholder.
struct SenderPictureTest : DialogRequestsTest {
    SenderPictureTest() : DialogRequestsTest({.assetLoaders = true}) {}

    // Makes a square picture with four bytes per pixel. All bytes start at 255, so it is opaque,
    // and only the first byte of each pixel, the red, is changed. A side of 4 gives 4 * 4 * 4 = 64
    // bytes.
    static std::string png(int side, std::uint8_t red) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side * side * 4), 255);
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = red;
        }
        return *engine::encodePng({side, side, pixels});
    }
    // Where a sender's picture is expected on disk: one file per sender id, inside the test's own
    // storage folder.
    std::filesystem::path kept(const std::string& sender) const {
        return storage.path() / "fb_images" / (sender + ".png");
    }
    // Counts picture requests for one sender since the test began, by the id's place in the
    // address, so fetches for other senders do not count.
    int pictureFetches(const std::string& sender) const {
        int fetched = 0;
        for (const auto& each : http.requests()) {
            fetched += each.url.find("/" + sender + "/picture") != std::string::npos ? 1 : 0;
        }
        return fetched;
    }
    bool showsPicture(std::size_t row) const { return dialog->rows().at(row)->showsSenderPicture(); }
};

TEST_F(SenderPictureTest, AFetchedPictureShowsAndIsKeptOnceAsPng) {
    open({request("p_1", 302, "30001")});
    ASSERT_EQ(pictureFetches("30001"), 1);
    // Until the reply comes, the row shows the placeholder.
    EXPECT_FALSE(showsPicture(0));
    http.respondTo("/30001/picture?width=100&height=100", png(4, 200));
    drain();
    EXPECT_TRUE(showsPicture(0));
    // The picture is 4 pixels wide but is shown at the row's fixed size, whatever size was sent.
    EXPECT_FLOAT_EQ(dialog->rows()[0]->picture()->width(), DialogRequestsEntry::kPictureSize);
    const auto first = engine::FileSystem::read(kept("30001"));
    ASSERT_TRUE(first);
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(first->data()), first->size());
    // Decoding the kept file and finding the width of 4 shows that it holds the picture that was
    // sent and not just some bytes.
    EXPECT_EQ(engine::DecodedImage::fromBytes(bytes).width(), 4);
    dialog->dismissDialog(false);

    open({request("p_2", 302, "30001")});  // the next opening reads the kept file
    advance(0.1);
    EXPECT_TRUE(showsPicture(0));
    // Still the one fetch from the first opening: a kept picture makes a new request needless.
    EXPECT_EQ(pictureFetches("30001"), 1);
    EXPECT_EQ(engine::FileSystem::read(kept("30001")), first);
}

TEST_F(SenderPictureTest, AKeptPictureIsShownAndNeverWrittenAgain) {
    // The file is put there before the dialog opens, so both rows, which share one sender, must
    // find it and send no request.
    ASSERT_TRUE(engine::FileSystem::write(kept("30002"), png(3, 10)).ok());
    const auto before = engine::FileSystem::read(kept("30002"));
    open({request("p_3", 302, "30002"), request("p_4", 301, "30002")});
    EXPECT_TRUE(showsPicture(0));
    EXPECT_TRUE(showsPicture(1));
    EXPECT_EQ(pictureFetches("30002"), 0);
    EXPECT_EQ(engine::FileSystem::read(kept("30002")), before);
}

TEST_F(SenderPictureTest, ASenderIdThatIsNotAllDigitsKeepsThePlaceholderAndNamesNoFile) {
    // A sender id becomes part of a file name and of a web address. With "../30001" the path would
    // lead out of fb_images, so an id with anything but digits gets no cache file and no request.
    for (const char* sender : {"../30001", "3000x", "", "30 01"}) {
        SCOPED_TRACE(sender);
        EXPECT_FALSE(SenderPicture::cacheFile(sender));
        // Looks just at the requests sent since this case began, as the list keeps those of
        // earlier cases.
        const std::size_t sent = http.requests().size();
        open({request("p_5", 302, sender)});
        advance(0.1);
        for (std::size_t i = sent; i < http.requests().size(); ++i) {
            EXPECT_EQ(http.requests()[i].url.find("picture"), std::string::npos) << http.requests()[i].url;
        }
        EXPECT_FALSE(showsPicture(0));
        dialog->dismissDialog(false);
    }
    EXPECT_FALSE(engine::FileSystem::exists(storage.path() / "fb_images"));
}

TEST_F(SenderPictureTest, APictureThatCannotBeKeptIsLoggedAndStillShown) {
    // A plain file takes the folder's place, so nothing can be written beneath it and keeping the
    // picture must fail.
    ASSERT_TRUE(engine::FileSystem::write(storage.path() / "fb_images", "not a folder").ok());
    open({request("p_6", 302, "30003")});
    http.respondTo("/30003/picture", png(4, 90));
    drain();
    EXPECT_TRUE(showsPicture(0));
    EXPECT_TRUE(log.contains("could not keep a sender picture"));
    // The failed attempt must leave what was in the way untouched.
    EXPECT_EQ(engine::FileSystem::read(storage.path() / "fb_images"), "not a folder");
}

}  // namespace
