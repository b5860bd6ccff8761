/*
 * Runs the simulated billing of three stores from purchase to receipt. Calls go in through the
 * store objects, and answers come back through a status handler or subscribed listeners once the
 * juggler has moved past the answer delay. The fixture keeps the storage folder and the juggler
 * while it rebuilds the services, so a test can charge in one run and look for the open purchase
 * in the next. Google Play has to be set up before it sells, and a purchase stays open until it is
 * closed in its store's own way. The last test builds the services from settings instead.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/crypto/Base64.h"
#include "engine/ext/billing/BillingServices.h"
#include "engine/runtime/Settings.h"
#include "unit/engine/storage/TemporaryFolder.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr const char* kCredits = "credits.small";
constexpr const char* kPowerups = "powerups.x2";

// One device's billing: the simulated services over a storage folder, answering on a juggler
// that only the test moves. `restart` is the next run on the same device.
class SimulatedBillingTest : public ::testing::Test {
protected:
    // Member initializers have run by now, so the folder and juggler that restart() needs already
    // exist.
    SimulatedBillingTest() { restart(); }

    // Keeps the folder, the juggler and the heard list; only the services and the Google Play
    // handle are new. Set-up belongs to the old run, so call startGoogle() again before buying
    // there.
    void restart() {
        services.reset();
        // The delay of 0.5 seconds must match the step in wait(), or answers would not be there
        // when the tests look.
        services = std::make_shared<SimulatedBillingServices>(
            SimulatedBillingServices::Options{.juggler = juggler,
                                              .storageFolder = storage->path(),
                                              .prices = {{kCredits, "0,99 €"}, {kPowerups, "2,99 €"}},
                                              .answerDelaySeconds = 0.5});
        google = services->googlePlay();
        // The handler sits on the extension, so each rebuilt one needs it again.
        google->setStatusHandler([this](const std::string& kind, const std::string& payload) {
            heard.push_back({kind, payload});
        });
    }

    // Clears the set-up answer at the end, so a test can count its own answers from heard[0].
    void startGoogle() {
        google->call("init", "public-key");
        google->call("startBillingService", std::nullopt);
        wait();
        heard.clear();
    }
    // Moves exactly one answer delay: everything asked before this call is answered within it, in
    // the order asked.
    void wait() { juggler->advanceTime(0.5); }

    struct Status {
        std::string kind;
        std::string payload;
    };

    // Another device: a storage folder of its own.
    void freshDevice() {
        // Only the folder changes; heard keeps its entries until startGoogle() clears them.
        storage = std::make_unique<testing::TemporaryFolder>();
        restart();
    }

    // Declared first and so destroyed last, after the fixture has let go of the services that use
    // the folder.
    std::unique_ptr<testing::TemporaryFolder> storage = std::make_unique<testing::TemporaryFolder>();
    std::shared_ptr<Juggler> juggler = std::make_shared<Juggler>();
    std::shared_ptr<SimulatedBillingServices> services;
    std::shared_ptr<SimulatedBillingExtension> google;
    std::vector<Status> heard;
};

TEST_F(SimulatedBillingTest, GooglePlayAnswersLaterWithAReceiptTheServerCanRead) {
    google->call("init", "public-key");
    google->call("startBillingService", std::nullopt);
    EXPECT_TRUE(heard.empty()) << "answered inside the call";
    // 0.49 falls just short of the 0.5 delay, and the further 0.01 reaches it.
    juggler->advanceTime(0.49);
    EXPECT_TRUE(heard.empty()) << "answered before its delay";
    juggler->advanceTime(0.01);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, "BILLING_SETUP_SUCCESS");

    // The SKU without a price is left out of the answer, while the other two keep the order they
    // were asked in.
    google->call("getProductDetails", json::array({kCredits, "never.priced", kPowerups}).dump());
    google->call("makePurchase", std::string(kCredits));
    wait();
    // This test does not use startGoogle(), so the set-up answer is still heard[0]; details and
    // purchase follow as 1 and 2.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(
        json::parse(heard[1].payload),
        json::parse(R"({"products":[{"productId":"credits.small","title":"credits.small","price":"0,99 €"},
                            {"productId":"powerups.x2","title":"powerups.x2","price":"2,99 €"}]})"));
    EXPECT_EQ(heard[2].kind, "PURCHASE_FINISHED");
    const json payload = json::parse(heard[2].payload);
    EXPECT_EQ(payload["productId"], kCredits);
    EXPECT_FALSE(payload["signature"].get<std::string>().empty());
    // The receipt is JSON text inside a JSON field, so it takes a second parse.
    const json receipt = json::parse(payload["data"].get<std::string>());
    EXPECT_EQ(receipt["productId"], kCredits);
    EXPECT_FALSE(receipt["orderId"].get<std::string>().empty());
}

TEST_F(SimulatedBillingTest, GooglePlayRefusesWhatItCannotRun) {
    EXPECT_THROW(google->call("makePurchase", std::string(kCredits)), ExtensionCallError) << "before set-up";
    // init was not called, so there is no key. That is reported as a later status, whereas the
    // purchase above threw at once.
    google->call("startBillingService", std::nullopt);
    wait();
    EXPECT_EQ(heard.back().kind, "BILLING_SETUP_ERROR") << "set up without a licensing key";
    startGoogle();
    EXPECT_THROW(google->call("refund", std::nullopt), ExtensionCallError);
    // A known method with a malformed argument answers with an error status after the delay; the
    // unknown method above throws inside the call.
    google->call("getProductDetails", std::string("not json"));
    wait();
    EXPECT_EQ(heard.back().kind, "GET_PRODUCT_DETAILS_ERROR");
}

TEST_F(SimulatedBillingTest, AnOwnedGooglePlayProductCannotBeBoughtAgainUntilConsumed) {
    startGoogle();
    google->call("makePurchase", std::string(kCredits));
    // Asked for before the first purchase has been answered, and refused all the same.
    google->call("makePurchase", std::string(kCredits));
    google->call("getInventory", std::nullopt);
    wait();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].kind, "PURCHASE_FINISHED");
    EXPECT_EQ(heard[1].kind, "PURCHASE_ERROR");
    const json inventory = json::parse(heard[2].payload)["purchases"];
    ASSERT_EQ(inventory.size(), 1u);
    // The whole entry must equal the purchase payload, so a purchase found later can be verified
    // like a fresh one.
    EXPECT_EQ(inventory[0], json::parse(heard[0].payload)) << "the inventory lists what verification needs";

    // No wait between the two calls: consuming must already count for the purchase that follows
    // it.
    google->call("consumePurchase", std::string(kCredits));
    google->call("makePurchase", std::string(kCredits));
    wait();
    EXPECT_EQ(heard.back().kind, "PURCHASE_FINISHED");
    EXPECT_NE(json::parse(heard.back().payload)["data"], json::parse(heard[0].payload)["data"])
        << "every order has its own id";
}

TEST_F(SimulatedBillingTest, EachOutcomeGivesEachStoreItsOwnAnswer) {
    struct Case {
        BillingOutcome outcome;
        std::string google;
        std::string amazon;
        std::string apple;
        bool charged;
    };
    // Each row gives an outcome, the answer expected from each store, and whether a purchase stays
    // open. A store with no answer of its own for an outcome reports a plain failure, as Apple
    // does for InvalidSku. Hold charges but answers nothing, hence the empty strings.
    const std::vector<Case> cases = {
        {BillingOutcome::Approve, "PURCHASE_FINISHED", "succeeded", "succeeded", true},
        {BillingOutcome::Cancel, "PURCHASE_ERROR", "failed", "cancelled", false},
        {BillingOutcome::Fail, "PURCHASE_ERROR", "failed", "failed", false},
        {BillingOutcome::InvalidSku, "PURCHASE_ERROR", "invalid", "failed", false},
        {BillingOutcome::AlreadyOwned, "PURCHASE_ERROR", "owned", "failed", false},
        {BillingOutcome::Hold, "", "", "", true},
    };
    for (const Case& c : cases) {
        // An approved or held purchase stays open in its folder, so sharing one would spoil the
        // counts of the next case.
        freshDevice();
        startGoogle();
        // Declared before the subscriptions, whose callbacks write to these strings by reference,
        // so the strings are destroyed after them.
        std::string amazonHeard;
        std::string appleHeard;
        const auto amazon = services->amazon();
        const auto apple = services->apple();
        const Subscription amazonListening =
            amazon->listen({.purchaseSucceeded = [&](const auto&) { amazonHeard = "succeeded"; },
                            .purchaseFailed = [&] { amazonHeard = "failed"; },
                            .skuInvalid = [&] { amazonHeard = "invalid"; },
                            .alreadyOwned = [&] { amazonHeard = "owned"; }});
        const Subscription appleListening =
            apple->listen({.purchaseSucceeded = [&](const auto&) { appleHeard = "succeeded"; },
                           .purchaseFailed = [&] { appleHeard = "failed"; },
                           .purchaseCancelled = [&] { appleHeard = "cancelled"; }});
        for (SimulatedStore* store : {&google->store(), &amazon->store(), &apple->store()}) {
            store->queueOutcome(c.outcome);
        }
        google->call("makePurchase", std::string(kPowerups));
        amazon->purchase(kPowerups);
        apple->purchase(kPowerups);
        wait();
        EXPECT_EQ(heard.empty() ? "" : heard.back().kind, c.google);
        EXPECT_EQ(amazonHeard, c.amazon);
        EXPECT_EQ(appleHeard, c.apple);
        for (SimulatedStore* store : {&google->store(), &amazon->store(), &apple->store()}) {
            // Hold counts as charged: one purchase is open although no store answered.
            EXPECT_EQ(store->openPurchases().size(), c.charged ? 1u : 0u);
        }
        // Used up: the next purchase has the default outcome.
        amazon->purchase(kCredits);
        wait();
        // A different SKU is bought here because kPowerups may still be open from the approved or
        // held purchase above.
        EXPECT_EQ(amazonHeard, "succeeded");
    }
}

TEST_F(SimulatedBillingTest, AnUnpricedSkuIsInvalidWhateverWasQueued) {
    const auto amazon = services->amazon();
    bool invalid = false;
    const Subscription listening = amazon->listen({.skuInvalid = [&] { invalid = true; }});
    // The missing price wins over the queued approval, and nothing is recorded as bought.
    amazon->store().queueOutcome(BillingOutcome::Approve);
    amazon->purchase("never.priced");
    wait();
    EXPECT_TRUE(invalid);
    EXPECT_TRUE(amazon->store().openPurchases().empty());
}

TEST_F(SimulatedBillingTest, AChargeWhoseAnswerNeverCameIsThereInTheNextRun) {
    startGoogle();
    // The outcome is queued through one handle and used by a purchase through another, so handles
    // from the same services must share one store.
    services->amazon()->store().queueOutcome(BillingOutcome::Hold);
    services->apple()->store().queueOutcome(BillingOutcome::Hold);
    google->store().queueOutcome(BillingOutcome::Hold);
    google->call("makePurchase", std::string(kCredits));
    services->amazon()->purchase(kCredits);
    services->apple()->purchase(kCredits);
    wait();
    EXPECT_TRUE(heard.empty());

    restart();
    startGoogle();
    google->call("getInventory", std::nullopt);
    std::vector<PurchasingService::Receipt> redelivered;
    std::vector<AppStoreBilling::Transaction> unfinished;
    bool setUp = false;
    // The three stores hand over an open purchase differently: Google Play is asked for its
    // inventory, Amazon delivers to a new listener, and Apple delivers after set-up.
    const auto amazon = services->amazon();
    const auto apple = services->apple();
    const Subscription amazonListening =
        amazon->listen({.purchaseSucceeded = [&](const auto& receipts) { redelivered = receipts; }});
    const Subscription appleListening =
        apple->listen({.purchaseSucceeded = [&](const auto& transactions) { unfinished = transactions; },
                       .setupSucceeded = [&] { setUp = true; }});
    apple->useAppStore();
    apple->setUp();
    wait();

    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(json::parse(heard[0].payload)["purchases"].size(), 1u);
    ASSERT_EQ(redelivered.size(), 1u);
    EXPECT_EQ(redelivered[0].sku, kCredits);
    // The token is Base64 around JSON, and the order id inside must match the receipt id used to
    // close the purchase.
    EXPECT_EQ(json::parse(*base64Decode(redelivered[0].purchaseToken))["orderId"], redelivered[0].receiptId);
    EXPECT_TRUE(setUp);
    ASSERT_EQ(unfinished.size(), 1u);
    EXPECT_EQ(json::parse(unfinished[0].receipt)["productId"], kCredits);

    // Closed, they stay closed in the run after.
    google->call("consumePurchase", std::string(kCredits));
    // Google Play closes by SKU, Amazon by receipt id and Apple by transaction id. There is no
    // wait before the restart, so closing has to reach the folder without the juggler moving.
    amazon->notifyFulfillment(redelivered[0].receiptId);
    apple->finishTransaction(unfinished[0].transactionId);
    restart();
    EXPECT_TRUE(services->googlePlay()->store().openPurchases().empty());
    EXPECT_TRUE(services->amazon()->store().openPurchases().empty());
    EXPECT_TRUE(services->apple()->store().openPurchases().empty());
}

TEST_F(SimulatedBillingTest, AnswersGoToWhoeverListensWhenTheyArrive) {
    auto apple = services->apple();
    int first = 0;
    int second = 0;
    // Held by pointer so that it can end in the middle of the test, after the call but before its
    // answer is due.
    auto listening = std::make_unique<Subscription>(apple->listen({.setupFailed = [&] { ++first; }}));
    apple->setUp();  // no App Store chosen
    listening.reset();
    wait();
    EXPECT_EQ(first, 0) << "a listener that went hears nothing";
    // Still subscribed while the time passes, so the silence below comes from the service being
    // gone and not from a missing listener.
    const Subscription next = apple->listen({.setupFailed = [&] { ++second; }});
    apple->setUp();
    services.reset();  // the handle outlives the service
    apple.reset();
    wait();
    EXPECT_EQ(second, 0) << "the service went with its answers";
}

TEST(SimulatedBillingSettingsTest, OnlyTheSimulatedSettingMakesServicesAndBadValuesSaySo) {
    testing::TemporaryFolder folder;
    const auto prices = folder / "prices.json";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything reads it.
    std::ofstream(prices) << R"({"credits.small": "0,99 €"})";
    const auto juggler = std::make_shared<Juggler>();

    EXPECT_EQ(SimulatedBillingServices::fromSettings(Settings{}, juggler, folder.path(), prices), nullptr);
    Settings settings;
    settings.set("BILLING_SERVICE", "simulated");
    settings.set("BILLING_OUTCOME", "hold");
    const auto made = SimulatedBillingServices::fromSettings(settings, juggler, folder.path(), prices);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->amazon()->store().priceOf("credits.small"), "0,99 €");
    // Compares pointers: the extension opened by name is the very object that googlePlay()
    // returns.
    EXPECT_EQ(made->openExtension("com.vantorra.billing"), made->googlePlay());
    EXPECT_EQ(made->openExtension("another.extension"), nullptr);

    settings.set("BILLING_OUTCOME", "approved");
    EXPECT_THROW(SimulatedBillingServices::fromSettings(settings, juggler, folder.path(), prices),
                 SettingsError);
    // Valid again, so the exceptions below can only come from the price file.
    settings.set("BILLING_OUTCOME", "approve");
    std::ofstream(folder / "list.json") << R"(["credits.small"])";
    for (const auto& bad : {folder / "missing.json", folder / "list.json"}) {
        // This setting takes precedence over the path passed as an argument, which still names a
        // good file. One file is absent, the other holds a list where an object is needed.
        settings.set("BILLING_PRICES_FILE", bad.string());
        EXPECT_THROW(SimulatedBillingServices::fromSettings(settings, juggler, folder.path(), prices),
                     std::runtime_error);
    }
}

}  // namespace
}  // namespace engine
