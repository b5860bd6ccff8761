// "Get" in the machine's "Choose Powerups", the whole way: the store for the kind inside the
// selection, bought through the simulated store and verified by the fake server, "Success"
// inside, the bought item's pop on the manual clock, then "Use" and a spin with that powerup.
// Also what a refused or initiated payment leaves, and a selection or machine gone mid-road.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "InAppPurchaseManager/PurchasePowerupOption.h"
#include "InAppPurchaseManager/PurchasePowerupScreen.h"
#include "PowerupSelection/PowerupButton.h"
#include "PowerupSelection/PowerupSelection.h"
#include "PowerupSelection/PowerupSelectionItem.h"
#include "SlotMachine/PlayPowerups.h"
#include "billing/InAppPurchase.h"
#include "common/DataStore.h"
#include "common/EventSubscription.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "dialogs/DialogPurchaseComplete.h"
#include "dialogs/DialogPurchaseInitiated.h"
#include "engine/controls/Button.h"
#include "engine/ext/billing/BillingServices.h"
#include "engine/text/TextField.h"
#include "payments/PaymentControllerFactory.h"
#include "scene/states/PlayFixture.h"
#include "support/FakePaymentController.h"

namespace {

using engine::BillingOutcome;

constexpr const char* kSmallPack = "x3.5";
constexpr const char* kLargePack = "x3.20";
// Position in the row of items, where x2 is 0. The server numbers the kinds differently: requests
// and replies for x3 carry multiplier_id 2.
constexpr std::size_t kX3 = 1;
// Seconds the simulated store takes for each answer; the waits below are built from it.
constexpr double kStoreDelay = 0.5;

class PowerupSelectionStoreTest : public PlayFixture {
protected:
    void SetUp() override {
        DataStore::write(std::string("15"), DataStore::PLAYER_ID);
        DataStore::write(std::string("secret-of-15"), DataStore::PLAYER_SECRET);
        services =
            std::make_shared<engine::SimulatedBillingServices>(engine::SimulatedBillingServices::Options{
                .juggler = juggler,
                .storageFolder = storage.path(),
                .prices = {{kSmallPack, "2,99 €"}, {kLargePack, "8,99 €"}},
                .answerDelaySeconds = kStoreDelay});
        billing = services;
        reinstall();
        // These singletons outlive a test, so stocks, controller and purchase state of the
        // previous one are dropped before the play state starts.
        UserInfo::resetForTests();
        PaymentControllerFactory::resetForTests();
        InAppPurchase::resetForTests();
        for (const auto& [name, width, height] :
             std::vector<std::tuple<std::string, float, float>>{{"dialog_bg_wide", 400, 230},
                                                                {"button_close", 36, 36},
                                                                {"button_blank_wide", 160, 36},
                                                                {"button_blank_wide_yellow", 160, 36},
                                                                {"color_swatch_red", 6, 6},
                                                                {"icon_coin", 24, 24},
                                                                {"powerup_bg", 50, 50},
                                                                {"powerup_bg_border", 56, 56}}) {
            addPicture(name, width, height);
        }
        PlayFixture::SetUp();
        layOutMachine();
        // Only these two types are recorded. An empty list in the tests below therefore means that
        // nothing was bought or landed, and says nothing about other events.
        events.listen({QuillmoorEvent::POWERUP_PURCHASED, QuillmoorEvent::POWERUP_ARRIVED});
    }

    PlayPowerups& powerups() const { return *play()->screen()->powerups(); }
    // Asked for afresh on each call and null once the selection has closed. store() and x3()
    // dereference it, so they may be used only while a selection is open.
    std::shared_ptr<PowerupSelection> selection() const { return powerups().powerupSelection(); }
    std::shared_ptr<PurchasePowerupScreen> store() const { return selection()->store(); }
    PowerupSelectionItem& x3() const { return *selection()->items()[kX3]; }

    // Taps the centre of the object's box in stage coordinates, wherever its parents have put it.
    // An object that is still sliding should be given time to arrive first.
    void tapOn(const engine::DisplayObject& object) {
        const engine::Rectangle box = object.getBounds(stage.get());
        tap(box.x + box.width / 2.0f, box.y + box.height / 2.0f);
    }
    // Frame by frame until `done`, for at most `seconds`.
    bool advanceUntil(const std::function<bool()>& done, double seconds = 3.0) {
        // The condition is tested before each frame and once more at the end, so one that is
        // already true costs no time and one met by the last frame still counts.
        for (double waited = 0.0; waited < seconds && !done(); waited += 1.0 / 60.0) {
            advance(1.0 / 60.0);
        }
        return done();
    }

    void openSelection() {
        tapOn(*powerups().powerupButton());
        // The extra 0.05 s carries the clock safely past the end of the slide, so later taps meet
        // a dialog at rest.
        advance(ModalDialog::kSlideSeconds + 0.05);
        ASSERT_TRUE(selection());
    }
    // "Get" on x3; the server lists its packages and the store prices them.
    void openX3Store() {
        openSelection();
        tapOn(*x3().button());
        advance(ModalDialog::kSlideSeconds + 0.05);
        ASSERT_TRUE(store());
        // The pack of 20 is listed before the pack of 5 on purpose: buySmallest() takes the first
        // option and so relies on the store putting the smaller one in front.
        http.respondTo("LOAD_ITC_MULTIPLIER_PACKAGES",
                       signedReply({{"products", {package(kLargePack, 20), package(kSmallPack, 5)}}}));
        // Options exist only after the server's list and the store's prices have both come in,
        // hence a wait on the condition and not on a fixed time.
        ASSERT_TRUE(advanceUntil([this] { return !store()->options().empty(); }));
    }
    static nlohmann::json package(const char* sku, std::int64_t amount) {
        return {{"package_id", sku}, {"item_amount", amount}, {"itc_dollar", "2.99"}};
    }
    // Counts all proofs sent since the test began, so callers compare with a count taken before
    // the purchase.
    std::size_t verifications() const { return requestsTo("VERIFY_GOOGLE_PLAY_RECEIPT"); }
    // Taps the smallest package; the store charges and the game sends its proof.
    void buySmallest() {
        // A test may buy several times in a loop; without this count an earlier proof would end
        // the wait at once.
        const std::size_t before = verifications();
        tapOn(*store()->options().front()->button());
        ASSERT_TRUE(advanceUntil([&] { return verifications() > before; }));
    }
    // The amount under multipliers is the player's whole x3 stock after the purchase, not an
    // addition to it; product_id names the pack that was bought.
    static std::string verdict(bool success, std::int64_t x3Stock) {
        return signedReply({{"success", success},
                            {"product_id", kSmallPack},
                            {"product_type", "MULTIPLIER_X3"},
                            {"credit_balance", 5000},
                            {"multipliers", {{{"multiplier_id", 2}, {"amount", x3Stock}}}}});
    }
    // The server's verdict on the proof; the store then closes the purchase and the game hears.
    void answerVerification(bool success, std::int64_t x3Stock = 5) {
        http.respondTo("VERIFY_GOOGLE_PLAY_RECEIPT", verdict(success, x3Stock));
        // Waits at most 1 s, two store delays, for the store to leave the selection. The result is
        // not checked here, so callers assert what they expect to see next.
        advanceUntil([this] { return !store(); }, 2 * kStoreDelay);
    }
    // "Sweet!", then frame by frame to the end of the result's closing slide.
    void pressSweet() {
        ASSERT_TRUE(selection()->purchaseResult());
        advance(ModalDialog::kSlideSeconds + 0.05);  // it has slid in
        tapOn(*selection()->purchaseResult()->sweetButton());
        // Stopping on the very frame in which the result goes makes that frame the zero of the
        // timetable that follows. A fixed wait would shift every moment in it.
        ASSERT_TRUE(advanceUntil([this] { return !selection()->purchaseResult(); }, 1.0));
    }
    std::size_t purchasedEvents() const {
        const auto types = events.types();
        return static_cast<std::size_t>(std::ranges::count(types, QuillmoorEvent::POWERUP_PURCHASED));
    }
    std::string caption(std::size_t item) const {
        return selection()->items()[item]->buttonCaption()->text();
    }

    // The same object as the fixture's billing, kept under its own type so that a test can queue
    // the outcome of a purchase.
    std::shared_ptr<engine::SimulatedBillingServices> services;
};

TEST_F(PowerupSelectionStoreTest, GetOpensTheKindsStoreOverTheWholeScreenInsideTheSelection) {
    openSelection();
    tapOn(*x3().button());
    ASSERT_TRUE(store());
    EXPECT_EQ(store()->productType(), "MULTIPLIER_X3");
    // The store hangs in the selection's base layer, and its origin must still fall on the stage's
    // corner, so that it covers the screen and not just the dialog. No time has passed since the
    // tap, so parent and place are right from the start.
    EXPECT_EQ(store()->parent(), selection()->baseLayer().get());
    const engine::Point origin = store()->localToGlobal({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(origin.x, 0.0f);
    EXPECT_FLOAT_EQ(origin.y, 0.0f);
    EXPECT_EQ(http.last().field("command"), "LOAD_ITC_MULTIPLIER_PACKAGES");
    EXPECT_EQ(http.last().field("multiplier_id"), "2");

    // Closed without buying, it goes and leaves the selection as it was.
    http.respondTo("LOAD_ITC_MULTIPLIER_PACKAGES", signedReply({{"products", {package(kSmallPack, 5)}}}));
    // 0.5 s for the prices and 0.4 s to spare, so the store is filled and at rest before it is
    // closed.
    advance(kStoreDelay + 0.4);
    // A weak pointer shows that the closed store is really freed: a forgotten callback or tween
    // that still owned it would keep this from expiring.
    const std::weak_ptr<PurchasePowerupScreen> closed = store();
    tapOn(*store()->closeButton());
    advance(ModalDialog::kSlideSeconds + 0.05);
    EXPECT_FALSE(store());
    EXPECT_TRUE(closed.expired());
    EXPECT_FALSE(selection()->isClosing());
    EXPECT_EQ(caption(kX3), "Get");
    EXPECT_TRUE(events.raised.empty());
}

TEST_F(PowerupSelectionStoreTest, ABoughtKindShowsSuccessInsideThenPopsReadsUseAndGoesWithTheNextSpin) {
    openX3Store();
    buySmallest();
    answerVerification(true);
    ASSERT_FALSE(store()) << "the store vanishes once the purchase is reported";
    // The cast tells the finished purchase from the initiated one, as both kinds of dialog come
    // out of purchaseResult().
    const auto result = std::dynamic_pointer_cast<DialogPurchaseComplete>(selection()->purchaseResult());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->parent(), selection()->baseLayer().get());
    EXPECT_EQ(result->message()->text(), "You got 5 3x multipliers");
    // The stock is already 5 while the item still reads "Get": the player's data changes with the
    // verdict, the items only with POWERUP_PURCHASED at the top of the pop.
    EXPECT_EQ(UserInfo::getInstance().powerupInventoryAmountForKey("MULTIPLIER_X3"), 5);
    EXPECT_EQ(powerups().powerupButton()->stockCount()->text(), "5") << "the stocks' own event";
    EXPECT_EQ(caption(kX3), "Get") << "the items wait for the pop";

    // The item is at full size only at the instant of the event and shrinks straight after, so the
    // scale is read inside the listener; a look after a whole advance() would come too late.
    float scaleWhenPurchased = 0.0f;
    const EventSubscription purchased = QuillmoorEventDispatcher::getInstance().addEventListener(
        QuillmoorEvent::POWERUP_PURCHASED,
        [&](const QuillmoorEvent&) { scaleWhenPurchased = x3().scaleX(); });
    pressSweet();
    // A pause, the growth, "POWERUP_PURCHASED" at full size, then at once the shrink.
    struct Moment {
        double at;    // seconds after the result's close
        float scale;  // 0: growing
        const char* caption;
        std::size_t purchasedEvents;
    };
    double now = 0.0;
    // Each row advances by the difference to the one before: 0.48, then 0.27, 0.23, 0.04 and so
    // on. The item rests at 0.48, grows at 0.75 and 0.98, has raised its event by 1.02 and is back
    // to size at 1.52. The row at 3.0 shows that nothing repeats.
    for (const Moment m :
         {Moment{0.48, 1.0f, "Get", 0}, Moment{0.75, 0.0f, "Get", 0}, Moment{0.98, 0.0f, "Get", 0},
          Moment{1.02, 0.0f, "Use", 1}, Moment{1.52, 1.0f, "Use", 1}, Moment{3.0, 1.0f, "Use", 1}}) {
        SCOPED_TRACE(m.at);
        advance(m.at - now);
        now = m.at;
        // A scale of 0 asks for no exact value. Before the event the item must be visibly larger
        // than normal; at 1.02, already shrinking, its scale is left unchecked.
        if (m.scale > 0.0f) {
            EXPECT_NEAR(x3().scaleX(), m.scale, 0.01f);
        } else if (m.purchasedEvents == 0) {
            EXPECT_GT(x3().scaleX(), 1.1f) << "growing";
        }
        EXPECT_EQ(caption(kX3), m.caption);
        EXPECT_EQ(purchasedEvents(), m.purchasedEvents);
    }
    EXPECT_NEAR(scaleWhenPurchased, PowerupSelection::kPopScale, 0.001f);
    EXPECT_EQ(x3().stockLabel()->text(), "x5");
    EXPECT_EQ(caption(0), "Get") << "a kind not bought still asks to be bought";

    tapOn(*x3().button());
    // "Use" first flies the badge and only then slides the selection out, so both times have to
    // pass.
    advance(PowerupSelection::kFlightSeconds + ModalDialog::kSlideSeconds + 0.1);
    EXPECT_FALSE(selection()) << "the badge flew and the selection closed";
    tapSpinButton();
    advance(0.2);
    EXPECT_EQ(http.last().field("command"), "PULL_HANDLE");
    // The spin carries the server's number for x3, which ties the purchase to the choice and the
    // choice to the pull.
    EXPECT_EQ(http.last().field("multiplier_id"), "2");
}

TEST_F(PowerupSelectionStoreTest, ARefusedPurchaseLeavesTheStoreOpenAndTheSelectionAsItWas) {
    struct Case {
        const char* name;
        BillingOutcome outcome;  // the store's; Approve goes on to the server's verdict
        bool verdict;
    };
    for (const Case c : {Case{"cancelled in the store", BillingOutcome::Cancel, false},
                         Case{"failed in the store", BillingOutcome::Fail, false},
                         Case{"refused by the server", BillingOutcome::Approve, false}}) {
        SCOPED_TRACE(c.name);
        openX3Store();
        // Queued before the tap, because the simulated store uses the outcome for the purchase
        // that comes next.
        services->googlePlay()->store().queueOutcome(c.outcome);
        const std::size_t before = verifications();
        tapOn(*store()->options().front()->button());
        // 0.6 s covers the store's single answer of 0.5 s. Only an approval then leads to a proof
        // for the server.
        advance(kStoreDelay + 0.1);
        if (c.outcome == BillingOutcome::Approve) {
            ASSERT_EQ(verifications(), before + 1);
            http.respondTo("VERIFY_GOOGLE_PLAY_RECEIPT", verdict(false, 0));
            // A refusal needs one more store delay before the packages can be expected back.
            advance(kStoreDelay + 0.1);
        } else {
            EXPECT_EQ(verifications(), before) << "nothing to verify";
        }
        ASSERT_TRUE(store());
        EXPECT_FALSE(store()->processingIndicator()) << "the packages are back";
        EXPECT_FALSE(selection()->purchaseResult());
        tapOn(*store()->closeButton());
        // Long enough for a pop to run its whole course, which after a real purchase ends by about
        // 1.5 s, so one started by mistake would show in the checks below.
        advance(3.0);
        EXPECT_FALSE(store());
        EXPECT_EQ(caption(kX3), "Get");
        EXPECT_NEAR(x3().scaleX(), 1.0f, 0.001f);
        EXPECT_TRUE(events.raised.empty());
        // Each case opens its own selection through the button, so this one has to be gone first.
        tapOn(*selection()->closeButton());
        advance(ModalDialog::kSlideSeconds + 0.05);
        ASSERT_FALSE(selection());
    }
}

TEST_F(PowerupSelectionStoreTest, AnInitiatedPaymentShowsProcessingInsideAndNothingPopsAfterIt) {
    openX3Store();
    // Put in once the store is already open, so the packages come the usual way and only the
    // payment itself goes to the fake.
    auto& fake = FakePaymentController::install();  // no store of ours takes that road
    tapOn(*store()->options().front()->button());
    fake.answerPurchase(FakePaymentController::Answer::Initiated);
    // The initiated answer replaces the store with the notice at once, without any time passing.
    EXPECT_FALSE(store());
    const auto notice = std::dynamic_pointer_cast<DialogPurchaseInitiated>(selection()->purchaseResult());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title()->text(), "Processing...");
    pressSweet();
    // As with a refusal, the wait outlasts a full pop; no stock has arrived, so the item must
    // neither grow nor change its caption.
    advance(3.0);
    EXPECT_NEAR(x3().scaleX(), 1.0f, 0.001f);
    EXPECT_EQ(caption(kX3), "Get");
    EXPECT_TRUE(events.raised.empty());
    EXPECT_TRUE(selection()) << "the selection stays open";
}

// Where the road stands when the selection goes.
enum class Moment { Loading, Buying, ResultShown, Growing };

// The play state destroys the selection with the machine (home, a state change); its owner may
// also tear it down. Whatever was under way then reaches nobody, and the purchase still counts.
class SelectionGoneTest : public PowerupSelectionStoreTest {
protected:
    // The moments build on each other. Loading stops with the package list unanswered, Buying with
    // the proof sent and no verdict, and ResultShown with the result dialog up. Growing adds 0.6 s
    // after its close, which lies between the pause, still at normal size at 0.48 s, and the event
    // at about 1 s.
    void reach(Moment moment) {
        if (moment == Moment::Loading) {
            openSelection();
            tapOn(*x3().button());
            return;
        }
        openX3Store();
        buySmallest();
        if (moment != Moment::Buying) {
            answerVerification(true);
        }
        if (moment == Moment::Growing) {
            pressSweet();
            advance(0.6);
        }
    }
    // The late answers arrive and their time passes.
    void finishTheRoad(Moment moment, const std::weak_ptr<PowerupSelection>& gone) {
        // Both replies are given whatever the moment, so a request still open when the selection
        // went gets its answer afterwards.
        http.respondTo("LOAD_ITC_MULTIPLIER_PACKAGES", signedReply({{"products", {package(kSmallPack, 5)}}}));
        http.respondTo("VERIFY_GOOGLE_PLAY_RECEIPT", verdict(true, 5));
        advance(3.0);
        // Checked after the late answers and their waits, so nothing that was under way may keep
        // the selection alive.
        EXPECT_TRUE(gone.expired());
        EXPECT_EQ(purchasedEvents(), 0u);
        // At Loading nothing had been bought yet, so there is no stock to expect.
        if (moment != Moment::Loading) {
            EXPECT_EQ(UserInfo::getInstance().powerupInventoryAmountForKey("MULTIPLIER_X3"), 5)
                << "the purchase still reaches the player";
        }
    }
};

TEST_F(SelectionGoneTest, TornDownByItsOwnerMidRoad) {
    for (const Moment moment : {Moment::Loading, Moment::Buying, Moment::ResultShown, Moment::Growing}) {
        SCOPED_TRACE(static_cast<int>(moment));
        // All rounds share one player and one recorder. Without this reset, the 5 from an earlier
        // round would pass for the result of the current one.
        events.raised.clear();
        UserInfo::getInstance().setPowerupInventoryAmount(0, "MULTIPLIER_X3");
        reach(moment);
        // Taken before the teardown, as selection() no longer gives this object afterwards.
        const std::weak_ptr<PowerupSelection> gone = selection();
        selection()->removeFromParent(true);
        // A selection that is removed does not report its own closing, so the owner's callback is
        // called by hand; that lets it drop the selection and open another in the next round.
        powerups().powerupSelectionIsClosing();
        finishTheRoad(moment, gone);
    }
}

// Leaving for the lobby ends the play state the fixture stands on, so each moment runs as a test
// of its own with a fresh fixture, and not in a loop.
class MachineLeftTest : public SelectionGoneTest, public ::testing::WithParamInterface<Moment> {};

TEST_P(MachineLeftTest, MidRoad) {
    reach(GetParam());
    // The pointer has to be fetched while the play state exists, since selection() reaches through
    // it.
    const std::weak_ptr<PowerupSelection> gone = selection();
    game->changeState(Game::LOBBY_STATE);
    finishTheRoad(GetParam(), gone);
}

INSTANTIATE_TEST_SUITE_P(PowerupSelectionStore, MachineLeftTest,
                         ::testing::Values(Moment::Buying, Moment::ResultShown, Moment::Growing));

}  // namespace
