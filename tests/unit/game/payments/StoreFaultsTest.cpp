// What each store's own road used to get wrong, and the journal that now keeps paid purchases.
#include <gtest/gtest.h>

#include <string>

#include "common/DataStore.h"
#include "engine/crypto/Base64.h"
#include "unit/game/payments/PaymentFixture.h"

namespace {

using engine::BillingOutcome;
using nlohmann::json;

class StoreFaultsTest : public PaymentFixture {
protected:
    // Matches the end of the URL, so the server's address plays no part. The count covers the
    // whole test, before and after a restart.
    std::size_t requestsTo(std::string_view command) const {
        std::size_t count = 0;
        for (const auto& request : http.requests()) {
            count += request.url.ends_with(command) ? 1 : 0;
        }
        return count;
    }
};

TEST_F(StoreFaultsTest, GooglePlayRetriesAFailedConsumptionThroughTheInventory) {
    open(Kind::GooglePlay);
    // The server credits the purchase but the store does not let go of it. The caller's success
    // follows the verdict, not the consumption.
    services->googlePlay()->setConsumptionFails(true);
    buy(kCredits);
    answer(true, kCredits, 10000);
    EXPECT_EQ(heard, "success;");
    EXPECT_EQ(storeOf(Kind::GooglePlay).openPurchases().size(), 1u) << "still owned";

    services->googlePlay()->setConsumptionFails(false);
    // The purchase is found as still owned and verified again, the second request, and the verdict
    // on it leads to another try at consuming it.
    controller->resumePendingPurchases();
    settle();
    ASSERT_EQ(requestsTo("VERIFY_GOOGLE_PLAY_RECEIPT"), 2u);
    answer(true, kCredits, 10000);  // the server's same verdict, paid once
    EXPECT_TRUE(storeOf(Kind::GooglePlay).openPurchases().empty());
    heard.clear();
    buy(kCredits);
    EXPECT_EQ(requestsTo("VERIFY_GOOGLE_PLAY_RECEIPT"), 3u) << "the product can be bought again";
}

TEST_F(StoreFaultsTest, GooglePlayConsumesWhatTheServerCredited) {
    open(Kind::GooglePlay);
    buy(kCredits);
    // The verdict names another product than the one bought. Consumption goes by the verdict's
    // product, so the bought one stays open.
    answer(true, "com.vantorra.tower.credits.60000", 60000);
    EXPECT_EQ(storeOf(Kind::GooglePlay).openPurchases().size(), 1u);
}

TEST_F(StoreFaultsTest, AmazonVerifiesEveryReceiptOfAnAnswer) {
    open(Kind::Amazon);
    // One held outcome for each of the two purchases, so both are charged and neither is answered
    // in this run.
    storeOf(Kind::Amazon).queueOutcome(BillingOutcome::Hold);
    storeOf(Kind::Amazon).queueOutcome(BillingOutcome::Hold);
    buy(kCredits);
    buy(kPowerups);

    restart(Kind::Amazon);  // both come back in one purchase success
    ASSERT_EQ(requestsTo("VERIFY_AMAZON_STORE_RECEIPT"), 2u);
    // The receipts are sent in the order bought, so the request before the last is the credits.
    // Both verdicts are in before the game runs on, and each has to close its own purchase.
    respond(lastIndex() - 1, verdict(true, kCredits, 10000));
    respond(lastIndex(), verdict(true, kPowerups, 10000));
    advance(0);
    EXPECT_TRUE(storeOf(Kind::Amazon).openPurchases().empty());
    EXPECT_TRUE(PurchaseJournal::entries().empty());
}

TEST_F(StoreFaultsTest, AnAppleTransactionOfAnotherProductIsCreditedButAnswersNoPurchase) {
    open(Kind::Apple);
    storeOf(Kind::Apple).queueOutcome(BillingOutcome::Hold);
    buy(kPowerups);

    // Done by hand because restart() ends in open(), which settles. Here the new controller must
    // still be waiting for its set-up when buy() is called, so that the old transaction arrives
    // while a purchase is pending.
    controller.reset();
    InAppPurchase::resetForTests();
    services.reset();
    installBilling();
    controller = PaymentControllerFactory::createPaymentController(Kind::Apple);
    buy(kCredits);  // set-up brings the unfinished powerups first
    ASSERT_EQ(requestsTo("VERIFY_IOS_RECEIPT"), 2u);
    const std::size_t redelivered = lastIndex() - 1;  // set-up came before the purchase
    EXPECT_EQ(json::parse(*engine::base64Decode(*http.requests()[redelivered].field("receipt")))["productId"],
              kPowerups);
    respond(redelivered, verdict(true, kPowerups, 10000));
    advance(0);
    EXPECT_EQ(heard, "") << "the old transaction is not this purchase's answer";
    // Only the verdict on the credits, the last request, answers the caller. Both verdicts finish
    // their transactions with the store.
    respond(lastIndex(), verdict(true, kCredits, 20000));
    advance(0);
    EXPECT_EQ(heard, "success;");
    EXPECT_TRUE(storeOf(Kind::Apple).openPurchases().empty()) << "both finished";
}

TEST_F(StoreFaultsTest, TheJournalSurvivesClearingTheStoreAndLoggingOut) {
    open(Kind::GooglePlay);
    buy(kCredits);
    fail(lastIndex(), engine::HttpError{.message = "no connection"});
    advance(0);
    ASSERT_EQ(PurchaseJournal::entries().size(), 1u);
    EXPECT_EQ(PurchaseJournal::entries()[0].playerId, "15");

    // Logging out and clearing wipe what the plain store holds. The entry must stay, as it is the
    // game's own record of a proof that has not been verified.
    UserInfo::getInstance().logout();
    DataStore::clearAll();
    EXPECT_EQ(PurchaseJournal::entries().size(), 1u);
    EXPECT_FALSE(DataStore::read(PurchaseJournal::KEY)) << "never in the plain store";
}

TEST_F(StoreFaultsTest, AJournalledProofIsRetriedOnlyForItsPlayer) {
    open(Kind::Apple);
    buy(kCredits);
    fail(lastIndex(), engine::HttpError{.message = "no connection"});
    advance(0);

    // The journal entry belongs to player 15. For 16 the count stays at 1; once 15 is back, the
    // resume sends it and the count is 2.
    signIn("16");
    controller->resumePendingPurchases();
    EXPECT_EQ(requestsTo("VERIFY_IOS_RECEIPT"), 1u) << "another player's purchase is not sent";
    signIn("15");
    controller->resumePendingPurchases();
    ASSERT_EQ(requestsTo("VERIFY_IOS_RECEIPT"), 2u);
    EXPECT_EQ(http.requests().back().field("uid"), "15");
}

TEST_F(StoreFaultsTest, APurchasePaidWithNoOneSignedInWaitsForTheNextPlayer) {
    // SetUp signed in player 15, so the user record has to be reset after the write for the change
    // to be read.
    store("PLAYER_ID", "");
    UserInfo::resetForTests();
    open(Kind::Amazon);
    buy(kCredits);
    EXPECT_EQ(heard, "error;");
    EXPECT_EQ(requestsTo("VERIFY_AMAZON_STORE_RECEIPT"), 0u);

    // The entry was journalled without a player, so it is not held back as another player's would
    // be: the next one to sign in, 17, has it verified.
    signIn("17");
    controller->resumePendingPurchases();
    ASSERT_EQ(requestsTo("VERIFY_AMAZON_STORE_RECEIPT"), 1u);
    answer(true, kCredits, 10000);
    EXPECT_TRUE(PurchaseJournal::entries().empty());
}

TEST_F(StoreFaultsTest, TheFactoryBuildsTheBuildsStoreAndAnUnknownStoreSellsNothing) {
    settings->set("CURRENT_STORE", "IOS_STORE");
    PaymentControllerFactory::GetPaymentController().makePurchase(
        kCredits, [] {}, [] {});
    settle();
    EXPECT_EQ(requestsTo("VERIFY_IOS_RECEIPT"), 1u);

    // The factory keeps one controller for the run, so the new store name takes effect only after
    // this reset.
    PaymentControllerFactory::resetForTests();
    // Not a shortening the factory accepts: the name it knows is IOS_STORE. The error is heard
    // inside the call, before any time passes.
    settings->set("CURRENT_STORE", "IOS");
    PaymentControllerFactory::GetPaymentController().makePurchase(
        kCredits, [this] { heard += "success;"; }, [this] { heard += "error;"; });
    EXPECT_EQ(heard, "error;") << "not the mock's unpaid success";
    EXPECT_TRUE(log.contains("no store is named \"IOS\""));
}

}  // namespace
