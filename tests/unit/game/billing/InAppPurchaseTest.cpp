/*
 * Checks how purchase answers from a native channel become typed events, and how the wrapper's
 * methods become native calls. The fixture installs a device that offers nothing but an extension
 * channel, subscribes to seven event types and appends one line of text per event to a shared
 * list. The tests then answer through the channel or call the wrapper, and compare that list, the
 * calls the channel recorded or the log. The device has to be installed before the wrapper is
 * first asked for, because the wrapper throws when it has no native side.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "billing/InAppPurchase.h"
#include "billing/InAppPurchaseEvent.h"
#include "support/GameTest.h"

namespace {

// A device whose billing is one native channel that the test answers itself.
class ChannelOnly : public engine::BillingServices {
public:
    // The identifier has to match exactly. Another one gets null, which the last test uses to show
    // that a wrong setting leaves billing unsupported.
    std::shared_ptr<engine::ExtensionChannel> openExtension(std::string_view identifier) override {
        return identifier == "com.vantorra.billing" ? channel : nullptr;
    }
    std::shared_ptr<engine::PurchasingService> purchasingService() override { return nullptr; }
    std::shared_ptr<engine::AppStoreBilling> appStoreBilling() override { return nullptr; }

    // Held by its fake type, so that tests can send answers, choose a failing function and read
    // the recorded calls.
    std::shared_ptr<engine::FakeExtensionChannel> channel = std::make_shared<engine::FakeExtensionChannel>();
};

class InAppPurchaseTest : public GameTest {
protected:
    void SetUp() override {
        // Set before reinstall(), so that the services hold this device by the time
        // InAppPurchase::instance() is called below.
        billing = device;
        reinstall();
        for (const auto type :
             {InAppPurchaseEvent::INVENTORY_LOADED, InAppPurchaseEvent::PURCHASE_FINISHED,
              InAppPurchaseEvent::PURCHASE_ERROR, InAppPurchaseEvent::GET_PRODUCT_DETAILS_COMPLETED,
              InAppPurchaseEvent::GET_PRODUCT_DETAILS_ERROR, InAppPurchaseEvent::BILLING_SETUP_ERROR,
              InAppPurchaseEvent::BILLING_SETUP_SUCCESS}) {
            subscriptions.push_back(InAppPurchase::instance().addEventListener<InAppPurchaseEvent>(
                std::string(type), [this](InAppPurchaseEvent& event) { heard.push_back(describe(event)); }));
        }
    }

    // Flattens an event to one comparable line: its type, then products as id/title/amount, then a
    // single purchase, then the inventory's purchases as data/signature/id. One inventory item
    // gives "INVENTORY_LOADED d1/s1/a".
    static std::string describe(const InAppPurchaseEvent& event) {
        std::string text = event.type();
        for (const auto& product : event.getProducts()) {
            text += " " + product.getProductId() + "/" + product.getTitle() + "/" + product.getAmount();
        }
        // Skipped when both data and product id are empty, so an event without a purchase stays
        // its bare type, such as "PURCHASE_ERROR", with no stray slashes.
        if (!event.getBase64Data().empty() || !event.productId.empty()) {
            text += " " + event.getBase64Data() + "/" + event.getBase64Signature() + "/" + event.productId;
        }
        for (const auto& item : event.purchases) {
            text += " " + item.base64Data + "/" + item.base64Signature + "/" + item.productId;
        }
        return text;
    }

    std::shared_ptr<ChannelOnly> device = std::make_shared<ChannelOnly>();
    std::vector<engine::Subscription> subscriptions;
    std::vector<std::string> heard;
};

TEST_F(InAppPurchaseTest, StatusAnswersBecomeTypedEvents) {
    struct Case {
        std::string kind;
        std::string payload;
        std::string event;  // empty: none
    };
    // BILLING_SETUP_ERROR stays silent although the fixture listens for it, and an unknown kind is
    // ignored. Prices pass through as text, so "0,99 €" keeps its comma. A finished purchase is
    // reported even though this run never asked for that product.
    const std::vector<Case> cases = {
        {"BILLING_SETUP_SUCCESS", "", "BILLING_SETUP_SUCCESS"},
        {"BILLING_SETUP_ERROR", "", ""},
        {"SOMETHING_NEW", "{}", ""},
        {"GET_PRODUCT_DETAILS_COMPLETED",
         R"({"products":[{"productId":"a","title":"A","price":"0,99 €"},{"productId":"b","title":"B","price":"1 €"}]})",
         "GET_PRODUCT_DETAILS_COMPLETED a/A/0,99 € b/B/1 €"},
        {"GET_PRODUCT_DETAILS_COMPLETED", R"({"products":[]})", "GET_PRODUCT_DETAILS_COMPLETED"},
        {"GET_PRODUCT_DETAILS_ERROR", "", "GET_PRODUCT_DETAILS_ERROR"},
        {"PURCHASE_FINISHED", R"({"data":"ZGF0YQ==","signature":"c2ln","productId":"never.asked"})",
         "PURCHASE_FINISHED ZGF0YQ==/c2ln/never.asked"},
        {"PURCHASE_ERROR", "", "PURCHASE_ERROR"},
        {"INVENTORY_LOADED", R"({"purchases":[{"data":"d1","signature":"s1","productId":"a"}]})",
         "INVENTORY_LOADED d1/s1/a"},
        {"INVENTORY_LOADED", R"({"purchases":[]})", "INVENTORY_LOADED"},
        // A payload that cannot be read is its kind's error, or an empty inventory.
        {"GET_PRODUCT_DETAILS_COMPLETED", "<html>", "GET_PRODUCT_DETAILS_ERROR"},
        {"PURCHASE_FINISHED", R"(["data"])", "PURCHASE_ERROR"},
        {"INVENTORY_LOADED", "", "INVENTORY_LOADED"},
    };
    for (const Case& c : cases) {
        // Emptied for each case because the list is shared. The event is expected as soon as
        // answer() returns, and comparing the whole list also catches a surplus event.
        heard.clear();
        device->channel->answer(c.kind, c.payload);
        EXPECT_EQ(heard, c.event.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.event})
            << c.kind << " " << c.payload;
    }
}

TEST_F(InAppPurchaseTest, AnUnreadablePayloadIsLoggedWithoutItsContent) {
    // The object is never closed, so parsing fails after the purchase data has already appeared in
    // the text. The log may name the kind of answer but must not quote the payload.
    device->channel->answer("PURCHASE_FINISHED", R"({"data":"c2VjcmV0LXJlY2VpcHQ=" truncated)");
    EXPECT_TRUE(log.contains("PURCHASE_FINISHED carries no JSON object"));
    EXPECT_FALSE(log.contains("c2VjcmV0LXJlY2VpcHQ="));
}

TEST_F(InAppPurchaseTest, OperationsCallTheirNativeFunctions) {
    auto& wrapper = InAppPurchase::instance();
    wrapper.init("key text");
    wrapper.startBillingService();
    wrapper.getProductDetails({});
    // The quotes inside the second id show that the list is encoded as JSON rather than joined: b
    // "c" has to arrive as "b \"c\"". The empty list above still makes a call, with "[]".
    wrapper.getProductDetails({"a", "b \"c\""});
    wrapper.makePurchase("sku");
    wrapper.consumePurchase("product");
    wrapper.getInventory();
    // A dash stands for a call made without an argument, matching value_or("-") in the loop.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"init", "key text"},        {"startBillingService", "-"},
        {"getProductDetails", "[]"}, {"getProductDetails", R"(["a","b \"c\""])"},
        {"makePurchase", "sku"},     {"consumePurchase", "product"},
        {"getInventory", "-"}};
    // Fatal on a mismatch, since the loop indexes the calls by the expected count and would run
    // past the end if one were absent.
    ASSERT_EQ(device->channel->calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(device->channel->calls[i].function, expected[i].first);
        EXPECT_EQ(device->channel->calls[i].argument.value_or("-"), expected[i].second);
    }
}

TEST_F(InAppPurchaseTest, AFailedPurchaseCallIsAnsweredAsAPurchaseErrorAfterItReturns) {
    // makePurchase turns a native failure into a log line and a postponed event, so listeners are
    // not entered while the caller is still inside the call. One frame is enough to deliver it.
    device->channel->failingFunction = "makePurchase";
    InAppPurchase::instance().makePurchase("sku");
    EXPECT_TRUE(log.contains("error purchasing"));
    EXPECT_TRUE(heard.empty()) << "never inside the call";
    advance(1.0 / 60.0);
    EXPECT_EQ(heard, std::vector<std::string>{"PURCHASE_ERROR"});

    // Inventory requests behave differently: the native failure reaches the caller as an
    // exception.
    device->channel->failingFunction = "getInventory";
    EXPECT_THROW(InAppPurchase::instance().getInventory(), engine::ExtensionCallError);
}

// Uses a bare world instead of the fixture, whose SetUp already needs a working wrapper.
TEST(InAppPurchaseSupportTest, WithoutTheNativeSideTheWrapperCannotBeMade) {
    game_testing::GameTestWorld world;
    EXPECT_FALSE(InAppPurchase::isSupported());
    try {
        InAppPurchase::instance();
        FAIL() << "made";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "In App Purchase extension is not supported on this platform.");
    }
    world.billing = std::make_shared<ChannelOnly>();
    world.settings->set("BILLING_EXTENSION_ID", "another.extension");
    world.reinstall();
    EXPECT_FALSE(InAppPurchase::isSupported()) << "opened under its identifier only";
    // Changed without another reinstall, so isSupported() has to look at the setting again rather
    // than remember its earlier refusal.
    world.settings->set("BILLING_EXTENSION_ID", "com.vantorra.billing");
    EXPECT_TRUE(InAppPurchase::isSupported());
}

}  // namespace
