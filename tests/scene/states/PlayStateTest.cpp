// Entering a machine with the real game root against the fake server: the load request, the
// machine's files in their order, the layout 15 frames after the loader's last report, a failed
// load whose one button goes back to the lobby, and a reply that finds the machine already left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "Game.h"
#include "InAppPurchaseManager/PurchasePowerupScreen.h"
#include "InAppPurchaseManager/StoreScreenDelegate.h"
#include "InAppPurchaseManager/StoreScreenHost.h"
#include "SlotMachine/BalanceManager.h"
#include "SlotMachine/ExperienceMeter.h"
#include "SlotMachine/PlayBalanceAnswers.h"
#include "SlotMachine/PlayScreen.h"
#include "SlotMachine/SpinRoad.h"
#include "SlotMachineSingleton.h"
#include "UserInfo.h"
#include "common/QuillmoorEvent.h"
#include "dialogs/DialogCollectCredits.h"
#include "dialogs/DialogError.h"
#include "dialogs/DialogInviteFriends.h"
#include "dialogs/DialogLevelUp.h"
#include "dialogs/DialogLoading.h"
#include "dialogs/DialogMoveOn.h"
#include "dialogs/DialogRateUs.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/ext/AdNetwork.h"
#include "engine/ext/Analytics.h"
#include "engine/text/TextField.h"
#include "quests/ObjectiveInfo.h"
#include "scene/states/PlayFixture.h"
#include "social/QMReview.h"
#include "states/GameStateTable.h"
#include "states/HeadlessPlaySteps.h"
#include "states/PlayState.h"
#include "support/FakePaymentController.h"
#include "support/GameTest.h"
#include "support/HudPictures.h"
#include "support/TestTexture.h"
#include "widgets/IncrementingTextField.h"

namespace {

using nlohmann::json;

using PlayStateTest = PlayFixture;

// The load is released by hand in three parts: the description, the six file fetches, and the
// frames counted once the loader is done. The checks between them therefore see each stage while
// it lasts, such as the loading dialog before the reply and its progress bar after it.
TEST_F(PlayStateTest, TheReplyQueuesTheMachinesFilesAndTheLayoutFollowsFifteenFramesAfterTheLoader) {
    enterMachine(7);
    ASSERT_NE(play(), nullptr);
    // With no answer given yet, this shows that the last machine is recorded on entering and not
    // on a successful load.
    ASSERT_EQ(UserInfo::getInstance().lastMachinePlayed, 7);
    ASSERT_NE(http.last().url.find("LOAD_MACHINE"), std::string::npos);
    EXPECT_EQ(http.last().field("machine_id"), "7");
    EXPECT_NE(findOnModalLayer<DialogLoading>(), nullptr);

    http.respondNext(signedReply(machineReply()));
    advance(0);
    EXPECT_EQ(SlotMachineSingleton::getInstance().machineId, 7);
    // The digits of "color_1" are read as hexadecimal and the colours are held from index 0, so
    // "112233" becomes 0x112233 in the first place.
    EXPECT_EQ(SlotMachineSingleton::getInstance().machineColors()[0], 0x112233u);
    EXPECT_EQ(play()->betAmounts(), (std::vector<std::int64_t>{10, 25}));
    EXPECT_EQ(play()->tournamentId(), 11);
    // The remaining time counts down, so the reply's 600 is compared with a second of slack.
    EXPECT_NEAR(play()->secondsRemainingInTournament(), 600, 1);
    ASSERT_NE(play()->dialogLoading(), nullptr);
    EXPECT_TRUE(play()->dialogLoading()->isProgressBarVisible()) << "the description and sounds are fetched";

    // A missing file counts as finished and does not stop the load: all the requests get a 404 and
    // the machine is still laid out below. The names collected are the parts of the addresses
    // after "/7/".
    auto fetched = failEveryFetch();
    // "x" is too short a name to be a file; the sound set still names it.
    std::ranges::sort(fetched);
    // Three sheet files and three of the reply's four sounds are expected. Because the list was
    // sorted, the order in which they were asked for is not checked here.
    EXPECT_EQ(fetched,
              (std::vector<std::string>{"puzzle-hd.png", "sounds/loop.mp3", "sounds/w1.mp3", "sounds/w2.mp3",
                                        "spritesheet-hd.png", "spritesheet-hd.xml"}));
    // The loader's last report comes with the last failure: 14 frames later nothing is laid out
    // yet, the 15th lays out.
    advance(0);
    // The two steps bracket the 15th frame: 14 sixtieths stop just short of it, and two more bring
    // the total to 16. The extra frame keeps rounding in the sums of 1/60 from deciding the
    // result.
    advance(14.0 / 60.0);
    EXPECT_FALSE(play()->isLaidOut());
    advance(2.0 / 60.0);
    ASSERT_TRUE(play()->isLaidOut());
    EXPECT_TRUE(play()->canSpinMachine());
    EXPECT_EQ(findOnModalLayer<DialogLoading>(), nullptr);
    EXPECT_TRUE(play()->screen()->hasArrow()) << "a new player sees the first-spin arrow";
}

// Through its whole loop the first-spin arrow's tip points at the spin button.
TEST_F(PlayStateTest, TheFirstSpinArrowPointsAtTheSpinButtonThroughItsLoop) {
    // The pictures are registered before the machine is laid out, because the screen is built
    // during that call. The arrow's 40 by 60 is also the size that the local points below are
    // measured on.
    game_testing::addHudPictures(*this);
    addPicture("arrow", 40, 60);
    layOutMachine();
    const auto* arrow = play()->screen()->arrow();
    ASSERT_NE(arrow, nullptr);
    const auto button = play()->screen()->spinButtonPoint();
    ASSERT_TRUE(button.has_value());
    // Eight steps of a quarter loop follow the arrow through two whole loops, so an error that
    // builds up from one pass to the next would show too.
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE(step);
        advance(PlayScreen::kArrowLoopSeconds / 4);
        // In the 40 by 60 picture, (20, 0) is the middle of the top edge and (20, 60) the middle
        // of the bottom one. Taking both through localToGlobal brings in the arrow's current place
        // and rotation, so the line from tail to tip is the direction seen on the stage.
        const engine::Point tip = arrow->localToGlobal({20, 0});
        const engine::Point tail = arrow->localToGlobal({20, 60});
        const double pointing = std::atan2(tip.y - tail.y, tip.x - tail.x);
        const double wanted = std::atan2(button->y - tail.y, button->x - tail.x);
        // The remainder of a full turn puts the difference between -pi and pi. Directions of 3.1
        // and -3.1 are 6.2 apart by plain subtraction but only about 0.08 apart here, well inside
        // the 0.2 radians allowed, which is some 11 degrees.
        EXPECT_NEAR(std::remainder(pointing - wanted, 2 * std::numbers::pi), 0.0, 0.2);
    }
}

// The bet is paid on each line, so 25 on 9 lines costs 225 and the preview stands at 4775. The
// reply says 4780 on purpose: with equal numbers the test could not tell whether the preview or
// the server had the last word.
TEST_F(PlayStateTest, ASpinThroughTheReelsEndsOnTheServersBalanceWhateverWasPreviewed) {
    layOutMachine();
    const auto point = HeadlessPlaySteps::spinTapPoint(*game);
    ASSERT_TRUE(point.has_value());
    tap(point->x, point->y);
    ASSERT_EQ(requestsTo("PULL_HANDLE"), 1u);
    EXPECT_EQ(http.last().field("bet"), "25") << "the machine's highest bet";
    EXPECT_EQ(http.last().field("lines"), "9");
    EXPECT_TRUE(play()->screen()->isAnyWheelSpinning());
    EXPECT_FALSE(HeadlessPlaySteps::spinTapPoint(*game).has_value()) << "no second spin while one runs";

    // The preview shows 5000 - 225; the server settled on 4780 (it paid something of its own).
    http.respondNext(signedReply(spinReply(
        {{"credit_balance", 4780}, {"level_progress", {{"level", 1}, {"range", 1000}, {"exp", 225}}}})));
    // After half a second the reply is in but the reels still turn. The model has to keep 5000
    // until they stop, or the balance would give the result away early.
    advance(0.5);
    EXPECT_EQ(UserInfo::getInstance().creditBalance, 5000) << "the balance waits for the reels";
    advance(6);
    EXPECT_FALSE(play()->screen()->isAnyWheelSpinning());
    EXPECT_EQ(UserInfo::getInstance().creditBalance, 4780);
    EXPECT_EQ(HeadlessPlaySteps::settledBalance(*game), 4780);
    // The reply's overlay replaces "level_progress" as a whole, because the json update does not
    // merge nested objects by default. That is why level and range are repeated there beside the
    // 225 checked here.
    EXPECT_EQ(play()->screen()->experienceMeter()->experienceLevelXP(), 225);
    EXPECT_TRUE(HeadlessPlaySteps::spinTapPoint(*game).has_value()) << "ready for the next spin";
    EXPECT_FALSE(play()->screen()->hasArrow()) << "the first spin's experience takes the arrow away";
}

TEST_F(PlayStateTest, TheHomeButtonLeavesAnIdleMachineOnceAndABusyOneNotAtAll) {
    layOutMachine();
    // Counted now and compared as a difference later, because the fixture has already been through
    // the lobby on its way to the machine.
    const std::size_t lobbies = requestsTo("LOAD_LOBBY");
    // The home button goes by this flag, so clearing it is enough to make the machine busy without
    // playing a spin. The two seconds that follow are longer than the way back takes, so a touch
    // that had been accepted would show.
    play()->spinRoad()->setCanSpinMachine(false);
    play()->homeButtonTouched();
    advance(2);
    EXPECT_EQ(game->currentStateNumber(), Game::PLAY_STATE) << "a spin or its presentation is running";

    play()->spinRoad()->setCanSpinMachine(true);
    play()->homeButtonTouched();
    play()->homeButtonTouched();
    // The state changes between 1.3 and 1.5 s after the touch. The check on the near side matters
    // as much as the other: the change must not come before the transition has had its time.
    advance(1.3);
    EXPECT_EQ(game->currentStateNumber(), Game::PLAY_STATE);
    advance(0.2);
    EXPECT_EQ(game->currentStateNumber(), Game::LOBBY_STATE);
    EXPECT_EQ(SlotMachineSingleton::getInstance().machineId, 0) << "the machine context is cleared";
    // Had the second touch started a way back of its own, these seconds would give it time to send
    // another LOAD_LOBBY, which the count below would catch.
    advance(3);
    EXPECT_EQ(requestsTo("LOAD_LOBBY"), lobbies + 1) << "one way back";
}

// The refusal arrives as a signed reply with "error" set, so the request itself succeeded. That
// sets it apart from a lost connection, where the dialog's button may repeat the request; here it
// must only lead away.
TEST_F(PlayStateTest, AFailedLoadOffersOnlyTheWayBackToTheLobbyAndSaysSo) {
    enterMachine(7);
    http.respondNext(signedReply({{"error", 1}, {"code", 1000}, {"message", "no such machine"}}));
    advance(0);
    const auto dialog = findOnModalLayer<DialogError>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->button()->text(), "Lobby");
    EXPECT_EQ(findOnModalLayer<DialogLoading>(), nullptr);
    const std::size_t sent = http.requests().size();

    advance(1);  // the dialog has opened
    const auto& button = dialog->button();
    // The tapped point lies a quarter of the button's width and height from its local origin;
    // localToGlobal turns it into the stage coordinates that tap takes.
    const engine::Point centre = button->localToGlobal({button->width() / 4, button->height() / 4});
    tap(centre.x, centre.y);
    advance(1.3);
    EXPECT_EQ(game->currentStateNumber(), Game::PLAY_STATE);
    advance(0.2);
    EXPECT_EQ(game->currentStateNumber(), Game::LOBBY_STATE);
    // The loop starts at the count taken before the tap, because the original LOAD_MACHINE is
    // among the earlier requests. Later ones are searched by command and not forbidden outright,
    // since the lobby sends its own.
    for (std::size_t i = sent; i < http.requests().size(); ++i) {
        EXPECT_EQ(http.requests()[i].url.find("LOAD_MACHINE"), std::string::npos) << "nothing is asked again";
    }
}

TEST_F(PlayStateTest, AMachineReplyAfterTheMachineWasLeftCallsNothing) {
    enterMachine(7);
    game->changeState(Game::LOBBY_STATE);
    // The request was left in flight when the state changed. The answer is addressed by command,
    // so that it cannot go to a request of the lobby's instead.
    http.respondTo("LOAD_MACHINE", signedReply(machineReply()));
    advance(1);
    // The lobby's reply in SetUp gave 25000, so 5000 can only come from the late machine reply.
    // The model takes it although the state that asked is gone.
    EXPECT_EQ(UserInfo::getInstance().creditBalance, 5000) << "the model still hears the server";
    EXPECT_EQ(SlotMachineSingleton::getInstance().machineId, 0) << "no machine was opened";
}

TEST_F(PlayStateTest, ALevelUpShowsItsDialogOverTheMachineAndItsCloseLetsTheMachineSpinAgain) {
    layOutMachine();
    const auto point = HeadlessPlaySteps::spinTapPoint(*game);
    ASSERT_TRUE(point.has_value());
    tap(point->x, point->y);
    http.respondNext(
        signedReply(spinReply({{"level_progress", {{"level", 2}, {"range", 2000}, {"exp", 5}}},
                               {"level_up_rewards", {{"CREDITS", 250}, {"MULTIPLIER_X3", 2}}}})));
    // Searches the machine layer's direct children from the top down, so the dialog added last is
    // found first. A null result is used at the end as proof that the dialog has left the layer.
    const auto shownLevelUp = [this]() -> std::shared_ptr<DialogLevelUp> {
        const auto& layer = play()->screen()->machineLayer();
        for (int i = layer->numChildren() - 1; i >= 0; --i) {
            if (auto dialog = std::dynamic_pointer_cast<DialogLevelUp>(layer->childAt(i))) {
                return dialog;
            }
        }
        return nullptr;
    };
    advance(0.5);
    // The reply has been taken in by now, and these seconds let the reels stop, after which the
    // chain puts the dialog up.
    advance(6);
    const auto dialog = shownLevelUp();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->rewards().size(), 2u);
    EXPECT_FALSE(play()->canSpinMachine()) << "no spin while the level-up shows";

    advance(0.5);
    const auto& close = dialog->closeButton();
    const engine::Point centre = close->localToGlobal({close->pivotX(), close->pivotY()});
    tap(centre.x, centre.y);
    // Checked with no advance after the tap: the machine is handed back by the tap itself, while
    // the dialog still needs up to half a second to leave the layer.
    EXPECT_TRUE(play()->canSpinMachine()) << "the chain goes on as the dialog slides out";
    advance(0.5);
    EXPECT_EQ(shownLevelUp(), nullptr);
}

TEST_F(PlayStateTest, AMoveOnDialogReplacesTheOneShownAndItsToTowerGoesBackOnce) {
    layOutMachine();
    play()->showMoveOnDialog(DialogMoveOn::MACHINE_MASTERED);
    const auto first = play()->moveOnDialog();
    ASSERT_NE(first, nullptr);
    // Shown with no time in between, so the first dialog is replaced before its opening has had a
    // single frame to run.
    play()->showMoveOnDialog(DialogMoveOn::FLOOR_READY);
    const auto second = play()->moveOnDialog();
    ASSERT_NE(second, first);
    EXPECT_EQ(first->parent(), nullptr) << "the earlier one is gone";
    EXPECT_EQ(second->parent(), play());
    EXPECT_EQ(second->starCount()->text(), std::to_string(play()->objectiveInfo()->playerStarCount()));

    advance(0.5);
    const std::size_t lobbies = requestsTo("LOAD_LOBBY");
    const auto& button = second->toTowerButton();
    const engine::Point centre = button->localToGlobal({button->pivotX(), button->pivotY()});
    tap(centre.x, centre.y);
    // The second tap falls while the first one's way back is under way. It must not start another,
    // which the count of lobby requests shows once enough time has gone by for both.
    tap(centre.x, centre.y);
    advance(1.5);
    EXPECT_EQ(game->currentStateNumber(), Game::LOBBY_STATE);
    advance(3);
    EXPECT_EQ(requestsTo("LOAD_LOBBY"), lobbies + 1);
}

TEST_F(PlayStateTest, ADueBonusCollectsThroughOneDialogOverTheMachineAndAFailureSwapsItForTheError) {
    game_testing::addHudPictures(*this);
    layOutMachine();
    events.listen({QuillmoorEvent::AUTOSPIN_CANCEL});
    // Both outcomes run on the same machine, the success first, so the second round also shows
    // that a finished collect does not block the next. The bonus has to be made due in each round,
    // because the successful reply puts it off by 3600 seconds.
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the collect fails" : "the collect succeeds");
        UserInfo::getInstance().setSecondsUntilNextCreditBonus(0);
        advance(0.5);  // the bar sees the bonus due
        const auto* bar = play()->screen()->balanceManager();
        // Cleared after the wait and right before the tap, so that the list compared below holds
        // what the tap raised and nothing from the wait or the round before.
        events.raised.clear();
        tapCentreOf(*bar->creditCollectButton());
        EXPECT_EQ(events.types(), std::vector<std::string>{std::string(QuillmoorEvent::AUTOSPIN_CANCEL)});
        const auto dialog = play()->screen()->balanceAnswers()->collectDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->parent(), play()->screen()->machineLayer().get());
        EXPECT_EQ(dialog->title()->text(), "Loading.");
        // Counted while the dialog is still sliding in, because the request goes out only when the
        // slide ends. The second round starts with the first round's request already in the list,
        // hence the difference.
        const std::size_t collects = requestsTo("COLLECT_CREDIT_BONUS");
        advance(0.35);  // the slide ends: the dialog lets the bar collect
        ASSERT_EQ(requestsTo("COLLECT_CREDIT_BONUS"), collects + 1);
        if (fails) {
            http.respondTo("COLLECT_CREDIT_BONUS",
                           signedReply({{"error", 1}, {"code", 1000}, {"message", "refused"}}));
        } else {
            http.respondTo("COLLECT_CREDIT_BONUS", signedReply({{"credits_given", true},
                                                                {"credit_balance", 7500},
                                                                {"credit_amount", 2500},
                                                                {"bonus_seconds_remaining", 3600},
                                                                {"alltime_winnings", 0}}));
        }
        advance(0.1);
        if (fails) {
            EXPECT_EQ(play()->screen()->balanceAnswers()->collectDialog(), nullptr);
            EXPECT_EQ(dialog->parent(), nullptr);
            bool errorShown = false;
            // The error dialog is looked for among the play state's own children, while the
            // collect dialog it replaces stood on the machine layer.
            for (int i = 0; i < play()->numChildren(); ++i) {
                errorShown =
                    errorShown || std::dynamic_pointer_cast<DialogError>(play()->childAt(i)) != nullptr;
            }
            EXPECT_TRUE(errorShown) << "the bar's error dialog stands over the machine";
        } else {
            EXPECT_EQ(dialog->title()->text(), "2,500 Credits!");
            // Three values move at different speeds here: the model has 5000 + 2500 = 7500 with
            // the reply, the bar's own balance follows with the coins or at once on Close, and the
            // label is the last to reach the sum.
            EXPECT_EQ(UserInfo::getInstance().creditBalance, 7500);
            const auto& close = dialog->closeButton();
            EXPECT_EQ(close->color(), 0xAA0000u) << "Close wears the machine's fifth colour";
            advance(0.3);  // the first coins have left the dialog for the bar
            EXPECT_NE(bar->balanceLabel()->text(), "7,500") << "the coins bring the credits in one by one";
            tapCentreOf(*close);
            advance(0.05);
            EXPECT_EQ(bar->creditBalance(), 7500) << "Close rolls the bar up at once";
            advance(1);
            EXPECT_EQ(bar->balanceLabel()->text(), "7,500");
            EXPECT_EQ(dialog->parent(), nullptr);
        }
    }
}

// A guest at the machine takes the credits store's social log-in offer: the store has set both
// wishes, which the lobby's arrival checks act on, and the machine is left once however often the
// offer is taken.
TEST_F(PlayStateTest, TheStoresLogInChoiceLeavesTheMachineOnceWithTheWishesKept) {
    layOutMachine();
    const std::size_t lobbies = requestsTo("LOAD_LOBBY");
    auto& user = UserInfo::getInstance();
    // The store is not opened in this test, so the wishes it would have set are set by hand before
    // its answer is called.
    user.wantsToFacebook = user.wantsToAskFriends = true;
    const auto answers = play()->screen()->storeHost()->answers();
    ASSERT_TRUE(answers->facebookLoginOptionSelected);
    play()->spinRoad()->setCanSpinMachine(false);  // even a busy machine is left
    answers->facebookLoginOptionSelected();
    // The repeated call comes before any time has passed, when the way back has begun but the
    // state is still the machine's.
    answers->facebookLoginOptionSelected();
    EXPECT_TRUE(play()->isReturningToLobby());
    advance(1.3);
    EXPECT_EQ(game->currentStateNumber(), Game::PLAY_STATE);
    advance(0.2);
    ASSERT_EQ(game->currentStateNumber(), Game::LOBBY_STATE);
    EXPECT_EQ(SlotMachineSingleton::getInstance().machineId, 0) << "the machine context is cleared";
    EXPECT_EQ(requestsTo("LOAD_LOBBY"), lobbies + 1) << "one way back";

    EXPECT_TRUE(user.wantsToFacebook && user.wantsToAskFriends) << "the wishes wait for the lobby's checks";
}

// A lost connection is the one failure the bar's error dialog repeats: its button sends the
// collect again, and with the collect dialog gone the bar itself shows the credits arriving.
TEST_F(PlayStateTest, ACollectLostOnTheWayIsRepeatedByTheErrorDialogAndItsCreditsStillReachTheBar) {
    game_testing::addHudPictures(*this);
    layOutMachine();
    UserInfo::getInstance().setSecondsUntilNextCreditBonus(0);
    advance(0.5);
    auto* bar = play()->screen()->balanceManager();
    tapCentreOf(*bar->creditCollectButton());
    advance(0.35);
    // Status 0 means that no HTTP answer came at all, in contrast to a reply that carries an
    // error. Only this kind of failure makes the dialog's button send the collect again.
    ASSERT_TRUE(http.failTo("COLLECT_CREDIT_BONUS", {0, "connection reset"}));
    advance(0.1);
    ASSERT_EQ(play()->screen()->balanceAnswers()->collectDialog(), nullptr);
    std::shared_ptr<DialogError> error;
    for (int i = 0; i < play()->numChildren() && !error; ++i) {
        error = std::dynamic_pointer_cast<DialogError>(play()->childAt(i));
    }
    ASSERT_NE(error, nullptr) << "the bar's error dialog stands over the machine";
    // The button's place is read after the slide, since a point taken while the dialog moves would
    // no longer be under it.
    advance(0.35);  // its opening slide
    const std::size_t collects = requestsTo("COLLECT_CREDIT_BONUS");
    tapCentreOf(*error->button());
    advance(0.1);
    ASSERT_EQ(requestsTo("COLLECT_CREDIT_BONUS"), collects + 1) << "the button repeats the collect";
    http.respondTo("COLLECT_CREDIT_BONUS", signedReply({{"credits_given", true},
                                                        {"credit_balance", 8000},
                                                        {"credit_amount", 3000},
                                                        {"bonus_seconds_remaining", 3600},
                                                        {"alltime_winnings", 0}}));
    advance(0.1);
    EXPECT_EQ(play()->screen()->balanceAnswers()->collectDialog(), nullptr) << "no dialog comes back";
    EXPECT_EQ(UserInfo::getInstance().creditBalance, 8000);
    // The model had 5000 + 3000 = 8000 at once; without the collect dialog and its coins, the
    // label counts up to it by itself.
    advance(1);  // the bar's count up
    EXPECT_EQ(bar->balanceLabel()->text(), "8,000");
}

// The 80th counted spin, a losing one, holds the machine under the rating offer, which sits over
// the machine with the machine's bar; its corner button hands the machine back.
TEST_F(PlayStateTest, TheEightiethQuietSpinHoldsTheMachineUnderTheRatingOfferUntilItCloses) {
    addPicture("dialog_bg_wide", 400, 230);
    addPicture("button_close", 36, 36);
    layOutMachine();
    // The counter is set one short of the required number, so the single losing spin below is the
    // one that reaches it.
    QMReview::adminSetViewCount(QMReview::SPINS_REQUIRED - 1);
    tapSpinButton();
    answerSpinAndStop();
    const auto dialog = play()->screen()->rateUsDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parent(), play()->screen()->machineLayer().get());
    // A losing spin frees the machine as soon as the reels stop, so if it is still held a second
    // later, the offer is what holds it.
    advance(1);
    EXPECT_FALSE(play()->canSpinMachine()) << "no spin while the offer shows";

    const auto& corner = dialog->cornerButton();
    const engine::Point centre = corner->localToGlobal({corner->pivotX(), corner->pivotY()});
    tap(centre.x, centre.y);
    EXPECT_TRUE(play()->canSpinMachine());
    EXPECT_FALSE(QMReview::shouldShowPopup()) << "asked once per version";
    advance(0.5);
    // The machine was free right after the tap, but the dialog leaves the stage only after its
    // slide.
    EXPECT_FALSE(dialog->stage());
}

TEST_F(PlayStateTest, TheStoresAskFriendsOpensThePickerOverThePlayScreenWithTheStoreBeneath) {
    // Installed before the machine opens, so that the store finds the fake when it asks for
    // prices.
    FakePaymentController& payments = FakePaymentController::install();
    addPicture("dialog_bg_huge", 460, 320);
    addPicture("button_blank_wide", 160, 36);
    addPicture("button_blank_wide_yellow", 160, 36);
    layOutMachine();
    UserInfo::getInstance().setFacebookUserId("10000000000000004");
    play()->screen()->purchaseCredits(false);
    advance(0.4);
    // The store fills in two stages: the server names the packages, then the payment side prices
    // them. The ask-friends button is looked for after both have answered.
    http.respondTo("LOAD_ITC_CREDIT_PACKAGES",
                   signedReply({{"products", {{{"package_id", "c.10"}, {"item_amount", 10000}}}}}));
    drain();
    payments.answerPrices(true);
    const auto store = play()->screen()->storeHost()->store();
    ASSERT_TRUE(store && store->askFriendsButton());
    // This is the button's rectangle in stage coordinates; its middle is worked out in the tap by
    // adding half the width and height.
    const auto centre = store->askFriendsButton()->getBounds(stage.get());
    tap(centre.x + centre.width / 2, centre.y + centre.height / 2);

    // The last child is drawn over its siblings, so finding the picker at that index proves both
    // that it opened and that nothing of the play screen covers it.
    const auto picker =
        std::dynamic_pointer_cast<DialogInviteFriends>(play()->childAt(play()->numChildren() - 1));
    ASSERT_TRUE(picker) << "on top of the play screen";
    EXPECT_TRUE(play()->screen()->storeHost()->store()) << "the store stays open beneath";
}

}  // namespace
