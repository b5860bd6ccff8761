// The three store controllers against the simulated billing service and the fake game server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/DataStore.h"
#include "engine/crypto/Base64.h"
#include "payments/PaymentHelper.h"
#include "unit/game/payments/PaymentFixture.h"

namespace {

using engine::BillingOutcome;
using nlohmann::json;
using Kind = PaymentControllerFactory::Kind;

// One row of the suite's parameters. `command` is the end of the URL that the store's proof is
// sent to, which is how verifications() tells these requests from others.
struct Store {
    PaymentControllerFactory::Kind kind;
    std::string name;
    std::string command;
};

// GoogleTest finds this overload through the namespace of Store, so it must stay beside the
// struct. A failing case is then printed by its store's name.
void PrintTo(const Store& store, std::ostream* out) {
    *out << store.name;
}

class StoreControllersTest : public PaymentFixture, public ::testing::WithParamInterface<Store> {
protected:
    Kind kind() const { return GetParam().kind; }
    // Counts over the whole test, a restart included: a request sent before the restart and one
    // sent after it make 2.
    std::size_t verifications() const {
        std::size_t count = 0;
        for (const auto& request : http.requests()) {
            count += request.url.ends_with(GetParam().command) ? 1 : 0;
        }
        return count;
    }
    // The product the proof of the last request names, read as the server reads it.
    json lastProof() const {
        // Needs at least one request, and the last one has to be the verification; callers assert
        // the count first. Google Play sends the proof as plain JSON with a separate signature,
        // the other two as JSON in Base64.
        const auto& request = http.requests().back();
        if (kind() == Kind::GooglePlay) {
            EXPECT_FALSE(request.field("signature").value_or("").empty());
            return json::parse(*request.field("data"));
        }
        if (kind() == Kind::Amazon) {
            EXPECT_EQ(request.field("amazon_user_id"), "amzn1.account.SIMULATED");
            return json::parse(*engine::base64Decode(*request.field("purchase_token")));
        }
        return json::parse(*engine::base64Decode(*request.field("receipt")));
    }
};

TEST_P(StoreControllersTest, AnApprovedPurchaseIsVerifiedClosedWithTheStoreThenAnswered) {
    open(kind());
    // Starts at a count the test can't reach, so a success callback that did not run can't pass
    // for "no open purchases".
    std::size_t openWhenAnswered = 99;
    controller->makePurchase(
        kCredits,
        [&] {
            heard += "success;";
            openWhenAnswered = storeOf(kind()).openPurchases().size();
        },
        [&] { heard += "error;"; });
    // Only the store has answered by now. The server's verdict is still out, so the journal holds
    // the purchase and the caller has heard nothing.
    settle();
    ASSERT_EQ(verifications(), 1u);
    EXPECT_EQ(lastProof()["productId"], kCredits);
    EXPECT_EQ(PurchaseJournal::entries().size(), 1u) << "journalled before it was sent";
    EXPECT_EQ(heard, "");

    answer(true, kCredits, 5000);
    EXPECT_EQ(heard, "success;");
    EXPECT_EQ(openWhenAnswered, 0u) << "closed with the store before the caller heard";
    EXPECT_EQ(UserInfo::getInstance().creditBalance, 5000);
    EXPECT_TRUE(PurchaseJournal::entries().empty());
}

TEST_P(StoreControllersTest, StoreRefusalsAnswerTheErrorAndSendNothing) {
    open(kind());
    for (const BillingOutcome outcome : {BillingOutcome::Cancel, BillingOutcome::Fail,
                                         BillingOutcome::InvalidSku, BillingOutcome::AlreadyOwned}) {
        heard.clear();
        // Each queued outcome is used up by the one purchase that follows. Comparing the whole
        // string also shows that the initiated callback passed by buy() stays silent on a refusal.
        storeOf(kind()).queueOutcome(outcome);
        buy(kCredits);
        EXPECT_EQ(heard, "error;") << static_cast<int>(outcome);
    }
    heard.clear();
    // This product has no price in the fixture's options, so the store refuses it with no outcome
    // queued.
    buy("com.vantorra.tower.unpriced");
    EXPECT_EQ(heard, "error;");
    EXPECT_EQ(verifications(), 0u);
    EXPECT_TRUE(PurchaseJournal::entries().empty());
}

TEST_P(StoreControllersTest, ARefusedProofKeepsTheRepliedBalanceAndAnswersTheError) {
    open(kind());
    buy(kCredits);
    // A refusal is still an answer from the server, so the journal lets the purchase go. A request
    // that fails on the way leaves the entry in place for a retry.
    answer(false, kCredits, 1234);
    EXPECT_EQ(heard, "error;");
    EXPECT_EQ(UserInfo::getInstance().creditBalance, 1234);
    EXPECT_TRUE(PurchaseJournal::entries().empty()) << "a final verdict";
    // A refused purchase is not consumed; the other stores close it, so it stops coming back.
    EXPECT_EQ(storeOf(kind()).openPurchases().size(), kind() == Kind::GooglePlay ? 1u : 0u);
}

TEST_P(StoreControllersTest, ALostRequestAnswersTheErrorAndIsSentAgainOnResume) {
    open(kind());
    buy(kCredits);
    // With no verdict, nothing may be closed: both the journal entry and the store's open purchase
    // have to outlive the error that the caller hears.
    fail(lastIndex(), engine::HttpError{.message = "connection refused"});
    advance(0);
    EXPECT_EQ(heard, "error;");
    EXPECT_EQ(PurchaseJournal::entries().size(), 1u);
    EXPECT_EQ(storeOf(kind()).openPurchases().size(), 1u);

    // Two records now name the purchase, the journal's and the store's. One resume may send one
    // request for them, so the total goes from 1 to 2 and not to 3.
    controller->resumePendingPurchases();
    settle();
    ASSERT_EQ(verifications(), 2u) << "the journal and the store's own record are one purchase";
    answer(true, kCredits, 7000);
    EXPECT_EQ(heard, "error;") << "a recovered purchase answers no one";
    EXPECT_EQ(UserInfo::getInstance().creditBalance, 7000);
    EXPECT_TRUE(PurchaseJournal::entries().empty());
    EXPECT_TRUE(storeOf(kind()).openPurchases().empty());
}

TEST_P(StoreControllersTest, AReplacedPurchaseHearsItsErrorAndTheNewOneItsAnswer) {
    open(kind());
    // The held answer keeps the first purchase waiting, so the second call finds one to replace.
    // Its error is checked before settle(), which shows that it comes from within that call.
    storeOf(kind()).queueOutcome(BillingOutcome::Hold);
    controller->makePurchase(
        kCredits, [&] { heard += "first success;"; }, [&] { heard += "first error;"; });
    controller->makePurchase(
        kPowerups, [&] { heard += "second success;"; }, [&] { heard += "second error;"; });
    EXPECT_EQ(heard, "first error;");
    settle();
    answer(true, kPowerups, 100);
    EXPECT_EQ(heard, "first error;second success;");
}

TEST_P(StoreControllersTest, AnUnansweredPurchaseTimesOutAndItsLateVerdictIsCreditedOnce) {
    settings->set("BILLING_PURCHASE_TIMEOUT_SECONDS", 30);
    open(kind());
    buy(kCredits);
    // buy() has already let 0.55 s pass in settle(), so this reaches 29.55 s, just short of the
    // limit of 30. One more second makes 30.55 s and the purchase times out.
    advance(29);
    EXPECT_EQ(heard, "");
    advance(1);
    EXPECT_EQ(heard, "error;");

    // The timeout ends only the caller's wait. The verdict still sets the balance and closes the
    // purchase, which is why the resume below has nothing to send.
    answer(true, kCredits, 9000);
    EXPECT_EQ(heard, "error;");
    EXPECT_EQ(UserInfo::getInstance().creditBalance, 9000);
    controller->resumePendingPurchases();
    settle();
    EXPECT_EQ(verifications(), 1u) << "nothing is left to credit";
}

TEST_P(StoreControllersTest, PricesOfAPartialListAreWrittenAndAReplacedQueryHearsItsError) {
    // Written before the query for a product that the store does not price. The query must succeed
    // on the one price it gets and leave this entry alone.
    PaymentHelper::getInstance().AddEntry("com.vantorra.tower.unpriced", "kept");
    open(kind());
    controller->getProductDetails(
        {kCredits, "com.vantorra.tower.unpriced"}, [&] { heard += "prices;"; },
        [&] { heard += "no prices;"; });
    settle();
    EXPECT_EQ(heard, "prices;");
    EXPECT_EQ(PaymentHelper::getInstance().GetEntry(kCredits), "0,99 €");
    EXPECT_EQ(PaymentHelper::getInstance().GetEntry("com.vantorra.tower.unpriced"), "kept");

    // Two queries in a row: the replaced one hears its error at once.
    heard.clear();
    controller->getProductDetails(
        {kCredits}, [&] { heard += "first;"; }, [&] { heard += "first error;"; });
    controller->getProductDetails(
        {kCredits}, [&] { heard += "second;"; }, [&] { heard += "second error;"; });
    settle();
    EXPECT_EQ(heard, "first error;second;");
}

TEST_P(StoreControllersTest, AChargeWhoseAnswerNeverCameIsCreditedAfterARestart) {
    open(kind());
    // The charge is made but its answer is held back, so the game has no proof to send. After the
    // restart only the store's ledger can bring the purchase back.
    storeOf(kind()).queueOutcome(BillingOutcome::Hold);
    buy(kCredits);
    EXPECT_EQ(verifications(), 0u);

    restart(kind());
    controller->resumePendingPurchases();
    settle();
    // The restart's own set-up and the explicit resume both have a chance to find the purchase,
    // yet one proof is sent.
    ASSERT_EQ(verifications(), 1u);
    EXPECT_EQ(lastProof()["productId"], kCredits);
    answer(true, kCredits, 10000);
    EXPECT_EQ(UserInfo::getInstance().creditBalance, 10000);
    EXPECT_TRUE(storeOf(kind()).openPurchases().empty());
    EXPECT_TRUE(PurchaseJournal::entries().empty());
}

TEST_P(StoreControllersTest, AVerdictLostInTheQuitIsAskedForOnceAfterTheRestart) {
    open(kind());
    buy(kCredits);
    ASSERT_EQ(verifications(), 1u);

    // The first request is left unanswered and its controller goes with the run. The journal entry
    // is on disk and the store's ledger in its folder, so the next run finds both.
    restart(kind());
    controller->resumePendingPurchases();
    settle();
    ASSERT_EQ(verifications(), 2u) << "the journal and the store's redelivery are the same proof";
    answer(true, kCredits, 10000);
    EXPECT_EQ(UserInfo::getInstance().creditBalance, 10000);
    EXPECT_TRUE(storeOf(kind()).openPurchases().empty());
    EXPECT_TRUE(PurchaseJournal::entries().empty());
}

TEST_P(StoreControllersTest, ProofsNeverReachTheTrace) {
    open(kind());
    buy(kCredits);
    fail(lastIndex(), engine::HttpError{.message = "connection refused"});
    advance(0);
    const auto& request = http.requests().back();
    // The fields differ by store: data and signature for Google Play, purchase_token for Amazon,
    // receipt for Apple. Those the request lacks are skipped. The failed request comes first, so
    // the lines about the failure are searched too.
    for (const char* field : {"data", "signature", "purchase_token", "receipt"}) {
        if (const auto secret = request.field(field)) {
            for (const auto& line : log.lines()) {
                EXPECT_EQ(line.find(*secret), std::string::npos) << line;
            }
        }
    }
}

// The last argument turns the store's name into the end of the test's name, so names must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryStore, StoreControllersTest,
                         ::testing::Values(Store{Kind::GooglePlay, "GooglePlay",
                                                 "VERIFY_GOOGLE_PLAY_RECEIPT"},
                                           Store{Kind::Amazon, "Amazon", "VERIFY_AMAZON_STORE_RECEIPT"},
                                           Store{Kind::Apple, "Apple", "VERIFY_IOS_RECEIPT"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
