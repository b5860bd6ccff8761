/*
 * Checks the choice of payment controller and the price table with no fixture and no billing
 * services set up here. A store name goes through the factory to a controller kind, and a kind
 * goes through it to a controller, whose callbacks append words to a string, so one comparison
 * shows which ran, in what order and how often. The shared instances of the factory and of the
 * price table are checked by address, and their closed constructors by the text they throw.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "payments/MockPaymentController.h"
#include "payments/PaymentControllerFactory.h"
#include "payments/PaymentHelper.h"
#include "payments/UnavailablePaymentController.h"

namespace {

using Kind = PaymentControllerFactory::Kind;

TEST(PaymentControllerFactoryTest, TheBuildsStoreNamesItsController) {
    // The whole name has to match, case included: GOOGLE_PLAY_STORE gives GooglePlay, while the
    // same letters in lower case give Unavailable.
    const std::vector<std::pair<std::string, Kind>> cases = {
        {"GOOGLE_PLAY_STORE", Kind::GooglePlay},
        {"AMAZON_STORE", Kind::Amazon},
        {"IOS_STORE", Kind::Apple},
        {"MOCK_STORE", Kind::Mock},
        {"", Kind::Unavailable},
        {"google_play_store", Kind::Unavailable},
    };
    for (const auto& [store, kind] : cases) {
        EXPECT_EQ(PaymentControllerFactory::kindForStore(store), kind) << store;
    }
}

TEST(PaymentControllerFactoryTest, OneControllerForTheRunAndNoInstancesOfTheFactory) {
    EXPECT_EQ(&PaymentControllerFactory::GetPaymentController(),
              &PaymentControllerFactory::GetPaymentController());
    // Written out because the text of the exception is checked as well as its type.
    try {
        PaymentControllerFactory factory;
        FAIL() << "constructed";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(),
                     "Please use PaymentControllerFactory.GetPaymentController() to get instance.");
    }
}

TEST(PaymentControllerFactoryTest, StoresWithoutBillingFailAtOnceAndTheMockSucceedsAtOnce) {
    struct Case {
        Kind kind;
        std::string expected;
    };
    for (const Case& c : {Case{Kind::GooglePlay, "error;error;"}, Case{Kind::Amazon, "error;error;"},
                          Case{Kind::Apple, "error;error;"}, Case{Kind::Mock, "success;success;"}}) {
        const auto controller = PaymentControllerFactory::createPaymentController(c.kind);
        // One purchase and one price query each add a word, hence two words per case. No clock
        // moves here, so an answer that waited for one would leave the string short.
        std::string heard;
        controller->makePurchase(
            "credits_1", [&] { heard += "success;"; }, [&] { heard += "error;"; },
            [&] { heard += "initiated;"; });
        controller->getProductDetails(
            {"credits_1"}, [&] { heard += "success;"; }, [&] { heard += "error;"; });
        EXPECT_EQ(heard, c.expected) << "answered before the calls returned";
    }
}

TEST(PaymentHelperTest, PricesAreOverwrittenAndMissingOnesReadAsNone) {
    auto& prices = PaymentHelper::getInstance();
    EXPECT_EQ(&prices, &PaymentHelper::getInstance());
    prices.AddEntry("sku_a", "$0.99");
    prices.AddEntry("sku_a", "0,99 €");
    EXPECT_EQ(prices.GetEntry("sku_a"), "0,99 €");
    EXPECT_EQ(prices.GetEntry("sku_never_priced"), std::nullopt);

    try {
        PaymentHelper stray(nullptr);
        FAIL() << "constructed";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Invalid Singleton access.  Use Model.getInstance().");
    }
}

}  // namespace
