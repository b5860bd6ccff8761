// Purchases the whole way: the game's controllers and server client over the real HTTP client,
// the simulated billing service, and the development server in this process on a free port.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Database.h"
#include "DevServerHarness.h"
#include "Main.h"
#include "UserInfo.h"
#include "billing/InAppPurchase.h"
#include "common/DataStore.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/storage/FileCredentialStore.h"
#include "payments/PaymentControllerFactory.h"
#include "payments/PaymentHelper.h"
#include "payments/PurchaseJournal.h"
#include "support/DrainUntil.h"
#include "support/GameTest.h"

namespace {

using devserver::testing::GameClient;
using devserver::testing::RunningServer;

// One run of the suite: the name goes into the CURRENT_STORE setting, and the command is the
// verification call the server is told to spoil for that store.
struct Store {
    std::string name;  // the build's store
    std::string command;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Store;
// failure messages then show the store's name instead of raw bytes.
void PrintTo(const Store& store, std::ostream* out) {
    *out << store.name;
}

class PaymentsIntegrationTest : public GameTest, public ::testing::WithParamInterface<Store> {
protected:
    // The file credential store and the settings are in place before reinstall(), and the player's
    // keys are written only after it. The first run starts last, once the account exists on the
    // server and the device knows its id and secret.
    void SetUp() override {
        credentials = std::make_shared<engine::FileCredentialStore>(storage.path() / "credentials");
        settings->set("API_PRODUCTION_ENDPOINT",
                      "http://127.0.0.1:" + std::to_string(server.port()) + "/api/");
        settings->set("CURRENT_STORE", GetParam().name);
        buyer.createGuest("Buyer");
        reinstall();
        DataStore::write(buyer.uid, DataStore::PLAYER_ID);
        DataStore::write(buyer.secret, DataStore::PLAYER_SECRET);
        DataStore::write(std::string("0"), DataStore::FACEBOOK_USER_ID);
        DataStore::write(std::string("GUEST"), DataStore::FB_ACCESS_TOKEN_KEY);
        Database::setHttpClient(&curl);
        startRun();
    }

    // A run of the game on this device: the billing services and the controller afresh over
    // the same storage folder and credential file.
    void startRun() {
        // The old controller and purchase singletons go first, and the juggler is purged before
        // the new billing services are built on it, so nothing they schedule is thrown away.
        PaymentControllerFactory::resetForTests();
        InAppPurchase::resetForTests();
        juggler->purge();
        simulated = std::make_shared<engine::SimulatedBillingServices>(
            engine::SimulatedBillingServices::Options{.juggler = juggler,
                                                      .storageFolder = storage.path(),
                                                      .prices = engine::SimulatedStore::readPriceFile(
                                                          VANTORRA_SOURCE_DIR "/config/store-prices.json"),
                                                      .answerDelaySeconds = 0.5});
        billing = simulated;
        reinstall();
        UserInfo::resetForTests();
        // The reset above makes the former pointer stale, so it is fetched again in each run,
        // after the new services are installed.
        controller = &PaymentControllerFactory::GetPaymentController();
        // With answers delayed by 0.5 s, 1.1 s leaves room for two of them one after the other.
        advance(1.1);  // the store's set-up settles
    }

    // Game time moves while the loopback server works on real threads.
    bool waitFor(const std::function<bool()>& done) {
        // Each step moves the game by 0.1 s, so a billing answer delayed by 0.5 s takes about five
        // steps. Callers check the result, as a false return means the condition was never met.
        return engine::testing::advanceUntil(
            queue, [this] { advance(0.1); }, done);
    }

    // Returns "success" or "error" by the callback that ran. If neither did, the expectation fails
    // and the empty string matches no outcome a test compares with.
    std::string buy(const std::string& sku) {
        std::string heard;
        controller->makePurchase(
            sku, [&] { heard = "success"; }, [&] { heard = "error"; });
        EXPECT_TRUE(waitFor([&] { return !heard.empty(); })) << sku;
        return heard;
    }

    // Asked through the buyer's own client rather than the game's, so it can be held against the
    // balance the game keeps in UserInfo.
    double serverBalance() const { return buyer.call("RELOAD_BALANCES")["credit_balance"].get<double>(); }

    // Counts the purchases the simulated store still holds open. Any name other than the first two
    // is read as the Apple store, so a further Store value needs a branch here.
    std::size_t stillOpen() {
        const std::string& store = GetParam().name;
        if (store == "GOOGLE_PLAY_STORE") {
            return simulated->googlePlay()->store().openPurchases().size();
        }
        if (store == "AMAZON_STORE") {
            return simulated->amazon()->store().openPurchases().size();
        }
        return simulated->apple()->store().openPurchases().size();
    }

    // Declared before the buyer, which is built from it, and so destroyed after both the buyer and
    // the HTTP client.
    RunningServer server;
    GameClient buyer{server};
    engine::CurlHttpClient curl{queue, Main::identity().name};
    std::shared_ptr<engine::SimulatedBillingServices> simulated;
    IPaymentController* controller = nullptr;
};

// Buying this product once adds 10000 credits, the amount both tests expect on the balance.
constexpr const char* kCredits = "com.vantorra.tower.credits.10000";

TEST_P(PaymentsIntegrationTest, PricesLoadAndAPurchaseIsVerifiedAndClosed) {
    std::vector<std::string> skus;
    const std::shared_ptr<int> owner = std::make_shared<int>(0);
    Database::fetchProductIdentifiersForCredits(
        owner,
        [&](std::vector<ProductInformation> products) {
            for (const auto& product : products) {
                skus.push_back(product.productId);
            }
        },
        [](const DatabaseError& error) { ADD_FAILURE() << error.errorID; });
    // An error or an empty product list leaves skus empty, so the wait fails here instead of
    // letting the price check pass over nothing.
    ASSERT_TRUE(waitFor([&] { return !skus.empty(); }));
    bool priced = false;
    controller->getProductDetails(
        skus, [&] { priced = true; }, [] { ADD_FAILURE() << "no prices"; });
    ASSERT_TRUE(waitFor([&] { return priced; }));
    for (const auto& sku : skus) {
        EXPECT_TRUE(PaymentHelper::getInstance().GetEntry(sku).has_value()) << sku;
    }

    // Read just before buying, so the difference comes from this purchase alone.
    const double before = serverBalance();
    EXPECT_EQ(buy(kCredits), "success");
    EXPECT_EQ(serverBalance(), before + 10000);
    EXPECT_EQ(UserInfo::getInstance().creditBalance, serverBalance());
    // A finished purchase leaves no trace in either place: the store has closed it and the journal
    // has dropped its entry.
    EXPECT_EQ(stillOpen(), 0u);
    EXPECT_TRUE(PurchaseJournal::entries().empty());
}

TEST_P(PaymentsIntegrationTest, AVerificationLostOnTheWayIsCreditedOnceAfterARestart) {
    // Dropped before the server ran it, and ran with its answer spoiled on the way back.
    for (const std::string mode : {"drop", "bad_hash"}) {
        // Taken anew for each mode, since the second pass starts from a balance the first has
        // already raised by 10000.
        const double before = serverBalance();
        // The fault hits a single call of this store's verification command, so the retry after
        // the restart gets through.
        server.control("fault", {{"target", GetParam().command}, {"mode", mode}, {"times", "1"}});
        EXPECT_EQ(buy(kCredits), "error") << mode;
        // The failed verification must leave its entry behind: that is what the next run has to
        // resume from.
        ASSERT_EQ(PurchaseJournal::entries().size(), 1u) << mode;

        startRun();
        controller->resumePendingPurchases();
        ASSERT_TRUE(waitFor([&] { return PurchaseJournal::entries().empty() && stillOpen() == 0; })) << mode;
        // The inventory asked for at set-up and on resume may bring the purchase once more
        // before it was consumed: that verification is answered again, paid once.
        advance(2.0);
        ASSERT_TRUE(waitFor([&] { return PurchaseJournal::entries().empty() && stillOpen() == 0; })) << mode;
        // In the bad_hash pass the server has already run the first verification, so paying for
        // the repeated one would show as before + 20000.
        EXPECT_EQ(serverBalance(), before + 10000) << mode;
        EXPECT_EQ(UserInfo::getInstance().creditBalance, serverBalance()) << mode;
    }
}

// The store's name becomes the suffix of each test's name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryStore, PaymentsIntegrationTest,
                         ::testing::Values(Store{"GOOGLE_PLAY_STORE", "VERIFY_GOOGLE_PLAY_RECEIPT"},
                                           Store{"AMAZON_STORE", "VERIFY_AMAZON_STORE_RECEIPT"},
                                           Store{"IOS_STORE", "VERIFY_IOS_RECEIPT"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
