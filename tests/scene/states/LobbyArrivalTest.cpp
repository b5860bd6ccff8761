/*
 * These tests cover what a player meets on arriving in the lobby: chests beside the tower and
 * dialogs that open one after another. arrive() answers the lobby request, waits for the first
 * zoom to end and leaves the lobby ready for touches; by then the arrival checks have run. What
 * was offered is read from LobbyArrival, its dialog queue and the lobby's children, since some
 * dialogs bypass the queue. Locking and unlocking the map runs the checks once more. Two
 * parameterised suites repeat the layout checks on the narrowest and the widest stage.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "Lobby/LobbyArrival.h"
#include "Lobby/LobbyHeadsUp.h"
#include "Lobby/OfferChest.h"
#include "Lobby/StarCounter.h"
#include "PurchaseBundle/PurchaseBundleScreen.h"
#include "SlotMachine/BalanceManager.h"
#include "SlotMachine/ExperienceMeter.h"
#include "Tower/ConstructionMan.h"
#include "Tower/MapState.h"
#include "Tower/TowerFloor.h"
#include "dialogs/DialogDailyCredits.h"
#include "dialogs/DialogInviteFriends.h"
#include "dialogs/DialogPurchaseBundleComplete.h"
#include "dialogs/DialogTournamentResults.h"
#include "dialogs/ModalDialog.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/storage/FileSystem.h"
#include "engine/text/TextField.h"
#include "minigames/BonusWheel/BonusWheel.h"
#include "payments/PaymentControllerFactory.h"
#include "scene/states/LobbyFixture.h"

namespace {

// A returning player's lobby whose reply brings a limited bonus and two finished tournaments.
class LobbyArrivalTest : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        // A width other than the default is set before boot, so the lobby is laid out for it from
        // the start. The value comes from a virtual method, which the parameterised suites
        // override.
        if (stageWidth() != 568.0f) {
            setStageWidth(stageWidth());
        }
        addTowerPictures();
        for (const char* name : {"chest_base", "chest_open1", "chest_open2", "chest_open3", "icon_coin"}) {
            addPicture(name, 60, 50);
        }
        storePlayer();
        UserInfo::getInstance().setTopFloorReached(1);
        // The picture of floor 1 is put on disk before the game starts, so it is there when the
        // lobby looks for it.
        ASSERT_TRUE(engine::FileSystem::write(storage.path() / "1/lobby-hd.png", pictureBytes()).ok());
        boot();
    }
    // Answers the lobby load with one floor and 25000 credits, changed by `extra`. update()
    // replaces keys that exist already, so passing a credit_balance of 50 gives a reply with 50.
    // Sale data, flags and picture sizes must be set before this call. The assertion at its end
    // leaves only this helper, and the test itself goes on.
    void arrive(nlohmann::json extra) {
        nlohmann::json body{{"floors", {floor(1, false, {machine(1)})}}, {"credit_balance", 25000}};
        body.update(extra);
        http.respondNext(signedBody(body));
        advance(4.0);
        ASSERT_TRUE(lobby().takesTouches());
    }
    virtual float stageWidth() const { return 568.0f; }
    // Fetches the arrival from the current lobby on each call, so the tests do not hold on to that
    // of an earlier one.
    const LobbyArrival& arrival() const { return *lobby().arrival(); }
    void addSalePictures() {
        addPicture("dialog_bg_wide", 400, 230);
        addPicture("button_close", 36, 36);
        addPicture("powerup_bg", 60, 60);
        addPicture("powerup_bg_border", 68, 68);
    }
    // The factory is reset after the setting is written, so that the next controller it makes is
    // for the chosen store.
    void useStore(const std::string& store) {
        settings->set("CURRENT_STORE", store);
        PaymentControllerFactory::resetForTests();
    }
    // Returns the first match among the lobby's direct children. A dialog found here may have come
    // through the queue or have been added directly; look at the queue as well to tell the two
    // apart.
    template <class T>
    std::shared_ptr<T> lobbyChild() const {
        for (int i = 0; i < lobby().numChildren(); ++i) {
            if (auto found = std::dynamic_pointer_cast<T>(lobby().childAt(i))) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    bool lobbyHolds() const {
        return lobbyChild<T>() != nullptr;
    }
    // Counts the requests whose address contains the command, from the start of the test on.
    int requestsFor(std::string_view command) const {
        int count = 0;
        for (const auto& request : http.requests()) {
            count += request.url.find(command) != std::string::npos;
        }
        return count;
    }
};

TEST_F(LobbyArrivalTest, TheFirstUnlockShowsTheBonusChestAndTakesThePrizeResultThroughTheQueue) {
    // One result without a prize (tier 0) and one with 500 credits, so it can be seen that the
    // prize is what opens the list.
    arrive({{"bonus_limited", {{"seconds", 600}}},
            {"tournament_results",
             {{{"tournament_id", 1}, {"tier", 0}},
              {{"tournament_id", 2}, {"tier", 2}, {"reward_amount", 500}}}}});

    const auto& chest = arrival().bonusChest();
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->parent(), lobby().headsUp()->contentLayerRight().get());
    // Both values are positions on the stage, so the chest's left edge can be compared directly
    // with the tower's right one.
    EXPECT_GE(chest->getBounds(nullptr).x, lobby().towerMap()->floorsRight()) << "it stands beside the tower";
    EXPECT_FLOAT_EQ(chest->scaleX(), 1.0f);
    EXPECT_TRUE(std::dynamic_pointer_cast<DialogTournamentResults>(arrival().dialogQueue().onScreen()))
        << "the prize result opens the results list, and only that";
    // The dialog on the screen still counts as waiting until it closes, so 1 here means the
    // results list and nothing behind it.
    EXPECT_EQ(arrival().dialogQueue().waiting().size(), 1u);
}

TEST_F(LobbyArrivalTest, ABonusChestTappedWhileTheTowerIsLockedStaysUntilItCanBeCollected) {
    arrive({{"bonus_limited", {{"seconds", 600}}}});
    const auto chest = arrival().bonusChest();
    ASSERT_TRUE(chest && chest->button());

    // A locked map stands for a tower that is still moving. The tap must then change nothing: the
    // chest stays and no credits are asked for.
    lobby().towerMap()->lockTouch();
    press(chest->button());
    advance(0.1);
    EXPECT_FALSE(chest->isDestroyed());
    EXPECT_EQ(requestsFor("COLLECT_CREDIT_BONUS_LIMITED"), 0);

    lobby().towerMap()->onMapUnlockTouch();
    advance(1.0);
    // Checked again before the second tap, because a tap on a lobby that is still locked would
    // repeat the first half of the test.
    ASSERT_TRUE(lobby().takesTouches());
    press(chest->button());
    advance(0.1);
    EXPECT_TRUE(chest->isDestroyed());
    // The collect dialog asks once it has slid in.
    EXPECT_EQ(requestsFor("COLLECT_CREDIT_BONUS_LIMITED"), 0);
    // Together with the 0.1 s above this covers the slide, at whose end the request goes out
    // exactly once.
    advance(0.25);
    EXPECT_EQ(requestsFor("COLLECT_CREDIT_BONUS_LIMITED"), 1);
}

TEST_F(LobbyArrivalTest, TheDailyBonusShowsBeforeTheTournamentResultsAndIsOfferedOncePerLoad) {
    // Twelve equal slices, so the wheel must show twelve pieces.
    std::vector<nlohmann::json> slices(12, {{"type", "CREDITS"}, {"amount", 100}});
    const nlohmann::json offer = {{"id", 5}, {"type", 3}, {"multiplier", 1}, {"options", slices}};
    // Built with push_back because nested braces around a single object can be ambiguous, and the
    // reply needs an array of one.
    nlohmann::json results = nlohmann::json::array();
    results.push_back({{"tournament_id", 2}, {"tier", 2}, {"reward_amount", 500}});
    arrive({{"daily_bonus", {{"minigame", offer}}}, {"tournament_results", results}});
    const auto daily = std::dynamic_pointer_cast<DialogDailyCredits>(arrival().dialogQueue().onScreen());
    ASSERT_TRUE(daily) << "the daily bonus goes first";
    EXPECT_EQ(daily->dialogPriority(), 5);
    EXPECT_EQ(daily->bonusWheel()->pieces().size(), 12u);
    EXPECT_EQ(daily->parent(), &lobby());

    // Another lock and unlock runs the arrival checks a second time within the same lobby load.
    lobby().towerMap()->lockTouch();
    lobby().towerMap()->onMapUnlockTouch();
    advance(1.0);
    int dailies = 0;
    for (const auto& waiting : arrival().dialogQueue().waiting()) {
        // The first daily dialog may still be in the queue, so it is left out and only a further
        // one would be counted.
        dailies += waiting != daily && std::dynamic_pointer_cast<DialogDailyCredits>(waiting) ? 1 : 0;
    }
    EXPECT_EQ(dailies, 0) << "a second unlock does not offer it again";
}

TEST_F(LobbyArrivalTest, ASaleSeenBeforeGrowsItsChestAndItsTapQueuesTheSaleScreen) {
    addSalePictures();
    UserInfo::getInstance().bundleSale.emplace("b1", 600, std::vector<BundleInfoItem>{}, 0.5, "$1.99");
    // This flag decides the form of the offer: a sale already shown comes back as a chest, whereas
    // one not yet shown opens its screen at once, as in the purchase test below.
    UserInfo::getInstance().bundleSale->hasBeenPresentedModally = true;
    arrive(nlohmann::json::object());
    const auto chest = arrival().saleChest();
    ASSERT_TRUE(chest);
    EXPECT_LE(chest->x(), 568.0f - LobbyArrival::kSaleChestLeftOfRight);
    EXPECT_LE(chest->y(), 320.0f - LobbyArrival::kSaleChestAboveBottom);

    press(chest->button());
    // The tap puts the screen into the queue at once; the time that follows lets it come onto the
    // stage.
    ASSERT_EQ(arrival().dialogQueue().waiting().size(), 1u);
    advance(0.5);
    const auto screen = std::dynamic_pointer_cast<PurchaseBundleScreen>(arrival().dialogQueue().onScreen());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->dialogPriority(), LobbyArrival::kDefaultPriority);

    // Closed, it flies into the chest's place, and a new chest grows there.
    press(screen->closeButton());
    advance(PurchaseBundleScreen::kShrinkSeconds + 0.1);
    EXPECT_TRUE(screen->isFinished());
    EXPECT_TRUE(arrival().dialogQueue().waiting().empty());
    ASSERT_TRUE(arrival().saleChest());
    // The test still holds the old chest, so its address cannot have been reused and a different
    // pointer means a new chest.
    EXPECT_NE(arrival().saleChest(), chest) << "a new chest grows where the screen closed";
    EXPECT_FALSE(arrival().saleChest()->isDestroyed());
}

TEST_F(LobbyArrivalTest, ASaleBoughtFromTheQueueShowsItsResultLeavesNoChestAndTheNextDialogWaitsForIt) {
    addSalePictures();
    useStore("MOCK_STORE");  // prices and purchases go through at once
    UserInfo::getInstance().bundleSale.emplace(
        "b1", 600, std::vector<BundleInfoItem>{{"CREDITS", 1000}, {"MULTIPLIER_X2", 3}}, 0.5, "$1.99");
    arrive(nlohmann::json::object());
    const auto screen = std::dynamic_pointer_cast<PurchaseBundleScreen>(arrival().dialogQueue().onScreen());
    ASSERT_TRUE(screen);
    // Showing the screen sets the flag, so from now on the sale counts as seen.
    EXPECT_TRUE(UserInfo::getInstance().bundleSale->hasBeenPresentedModally);
    // A plain dialog stands in the queue behind the sale screen, to see when its turn comes.
    auto next = std::make_shared<ModalDialog>();
    next->setDialogPriority(LobbyArrival::kDefaultPriority);
    next->setDelegate(arrival().dialogAnswers());
    next->addToModalQueue();
    advance(0.5);
    ASSERT_TRUE(screen->purchaseButton());

    press(screen->purchaseButton());
    // Checked without advancing the clock, since the closing flight would need kShrinkSeconds to
    // end.
    EXPECT_TRUE(screen->isFinished()) << "closed at once, without its flight into the chest";
    EXPECT_FALSE(UserInfo::getInstance().bundleSale);
    EXPECT_TRUE(lobbyHolds<DialogPurchaseBundleComplete>()) << "over the lobby, outside the queue";
    advance(1.0);
    EXPECT_FALSE(next->stage()) << "the next queued dialog waits behind the result";
    // The one left is the plain dialog: the sale screen has gone from the queue, and the result
    // was never in it.
    EXPECT_EQ(arrival().dialogQueue().waiting().size(), 1u);

    const auto result = lobbyChild<DialogPurchaseBundleComplete>();
    ASSERT_TRUE(result);
    press(result->sweetButton());
    advance(ModalDialog::kSlideSeconds + 0.2);
    EXPECT_TRUE(result->isFinished());
    EXPECT_TRUE(arrival().dialogQueue().waiting().empty()) << "then it had its turn";
    // The purchase cleared the sale, so there is nothing left that a chest could offer.
    EXPECT_FALSE(arrival().saleChest());
}

// The comparisons are strict, so rectangles that merely touch do not overlap: one that ends at x
// 100 and one that starts there are apart.
bool overlaps(const engine::Rectangle& a, const engine::Rectangle& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// On the narrowest stage (the smallest phone's and the 4:3 tablet's) and the widest.
class ChestPlacementTest : public LobbyArrivalTest, public testing::WithParamInterface<float> {
protected:
    float stageWidth() const override { return GetParam(); }
};

// Chests of the packaged size (the open lid with its glow stands well above the base): both stay whole
// on the screen and cover no floor, and the bonus chest covers no button of the heads-up display and
// not the sale chest. Measured by the chest's pictures: a rising title's text box is mostly empty.
TEST_P(ChestPlacementTest, BothChestsStayOnTheScreenBesideTheTowerAndTheBonusChestCoversNoButton) {
    // Replaces the small pictures that SetUp registered, before the reply brings the chests that
    // use them.
    addPicture("chest_base", 86, 58);
    for (const char* name : {"chest_open1", "chest_open2", "chest_open3"}) {
        addPicture(name, 110, 100);
    }
    UserInfo::getInstance().bundleSale.emplace("b1", 600, std::vector<BundleInfoItem>{}, 0.5, "$1.99");
    // Marks the sale as seen, so that it arrives as a chest and both chests stand on the stage
    // together.
    UserInfo::getInstance().bundleSale->hasBeenPresentedModally = true;
    arrive({{"bonus_limited", {{"seconds", 600}}}});
    // One more second, so that the chests are measured at full size and not while growing.
    advance(1.0);
    const auto pictures = [](const SpecialChest& chest) {
        // The base and the lid are joined into one rectangle, because an open lid reaches higher
        // than the base and a check of the base alone would miss it.
        return chest.base()->getBounds(nullptr).united(chest.lid()->getBounds(nullptr));
    };
    for (const auto& chest : {arrival().bonusChest(), arrival().saleChest()}) {
        ASSERT_TRUE(chest);
        const engine::Rectangle shown = pictures(*chest);
        EXPECT_GE(shown.x, 0.0f);
        EXPECT_GE(shown.y, 0.0f);
        EXPECT_LE(shown.right(), stageWidth());
        EXPECT_LE(shown.bottom(), 320.0f) << "the chest is cut off at the bottom";
        for (const auto& floor : lobby().towerMap()->floors()) {
            EXPECT_FALSE(overlaps(shown, floor->floorImage()->getBounds(nullptr)))
                << "a chest covers floor " << floor->floorNumber();
        }
    }
    const engine::Rectangle bonus = pictures(*arrival().bonusChest());
    EXPECT_FALSE(overlaps(bonus, pictures(*arrival().saleChest())));
    const LobbyHeadsUp& headsUp = *lobby().headsUp();
    // The casts give the different widgets one pointer type, which the braced list needs. A widget
    // that does not exist or has no parent is not on the screen and is skipped below.
    for (const engine::DisplayObject* widget :
         {static_cast<const engine::DisplayObject*>(headsUp.tournamentResultsButton().get()),
          static_cast<const engine::DisplayObject*>(headsUp.experienceMeter().get()),
          static_cast<const engine::DisplayObject*>(headsUp.balanceManager().get()),
          static_cast<const engine::DisplayObject*>(headsUp.adminButton().get())}) {
        if (widget && widget->parent()) {
            EXPECT_FALSE(overlaps(bonus, widget->getBounds(nullptr))) << "the bonus chest covers a button";
        }
    }
}

// A stage width and a credit balance: with few credits the builder on the construction floor stands
// further right and his line far left of him.
class BuilderLineTest : public LobbyArrivalTest,
                        public testing::WithParamInterface<std::tuple<float, double>> {
protected:
    float stageWidth() const override { return std::get<0>(GetParam()); }
};

// His line lies in the sky beside the heads-up's column, never under its buttons. Pictures of the
// packaged size.
TEST_P(BuilderLineTest, TheBuildersLineOnTheConstructionFloorIsCoveredByNoButton) {
    // Set before the reply, so the builder and the place of his line are worked out with these
    // sizes.
    for (const char* name : {"man_sitting", "man_empty"}) {
        addPicture(name, 84, 104);
    }
    nlohmann::json floors = {floor(1, false, {machine(1)}), floor(2, true, {})};
    // Floor 2 has no machines and asks for three stars, which makes the construction floor appear
    // above floor 1.
    floors[1]["stars_required"] = 3;
    // Both keys replace the defaults in arrive(), so the balance of the parameter counts and not
    // 25000.
    arrive({{"floors", floors}, {"credit_balance", std::get<1>(GetParam())}});
    advance(1.0);
    const auto builder = lobby().towerMap()->constructionFloor()->constructionMan();
    ASSERT_NE(builder, nullptr);
    ASSERT_NE(builder->words(), nullptr);
    const engine::Rectangle line = builder->words()->getBounds(nullptr);
    EXPECT_GE(line.x, 0.0f);
    EXPECT_LE(line.right(), stageWidth());
    const LobbyHeadsUp& headsUp = *lobby().headsUp();
    const std::pair<const char*, const engine::DisplayObject*> covers[] = {
        {"the social log-in", headsUp.facebookLoginButton().get()},
        {"the star counter", headsUp.starCounter().get()},
        {"the Wins button", headsUp.tournamentResultsButton().get()}};
    // Unlike the chest test, these three widgets must exist; a missing one fails by name and is
    // not passed over.
    for (const auto& [name, cover] : covers) {
        ASSERT_NE(cover, nullptr) << name;
        EXPECT_FALSE(overlaps(line, cover->getBounds(nullptr))) << "covered by " << name;
    }
}

// Combine pairs each width with each balance, which gives four runs.
INSTANTIATE_TEST_SUITE_P(StageWidthsAndBalances, BuilderLineTest,
                         testing::Combine(testing::Values(480.0f, 568.0f), testing::Values(25000.0, 50.0)));

INSTANTIATE_TEST_SUITE_P(StageWidths, ChestPlacementTest, testing::Values(480.0f, 568.0f));

// The invitation goes through the queue; a wish to ask friends opens the picker straight over the
// lobby and ends the checks, so the invitation waits for the next arrival.
TEST_F(LobbyArrivalTest, TheFriendPickerComesQueuedAsTheInvitationOrDirectlyForAWish) {
    // The arrival offers friends here for a player with a social id, so it is set before the
    // reply.
    UserInfo::getInstance().setFacebookUserId("10000000000000004");
    arrive({{"should_pop_invites", true}});
    const auto queued = std::dynamic_pointer_cast<DialogInviteFriends>(arrival().dialogQueue().onScreen());
    ASSERT_TRUE(queued);
    EXPECT_EQ(queued->dialogPriority(), LobbyArrival::kDefaultPriority);
    EXPECT_EQ(queued->delegate(), arrival().dialogAnswers());
    // Offering the invitation uses up its flag, so the same wish does not open it again.
    EXPECT_FALSE(UserInfo::getInstance().shouldPopInviteDialog);
    queued->closePicker();
    advance(0.5);
    EXPECT_TRUE(arrival().dialogQueue().waiting().empty());

    // With both flags set the wish must win. The second check then opens the picker directly,
    // clears the wish and leaves the invitation's flag standing.
    UserInfo::getInstance().wantsToAskFriends = true;
    UserInfo::getInstance().shouldPopInviteDialog = true;
    lobby().towerMap()->lockTouch();
    lobby().towerMap()->onMapUnlockTouch();
    advance(0.5);
    EXPECT_TRUE(lobbyHolds<DialogInviteFriends>());
    EXPECT_TRUE(arrival().dialogQueue().waiting().empty()) << "added directly, not queued";
    EXPECT_FALSE(UserInfo::getInstance().wantsToAskFriends);
    EXPECT_TRUE(UserInfo::getInstance().shouldPopInviteDialog);
}

}  // namespace
