/*
 * Tests reading the gift mailbox from the Graph API and deleting single requests from it, with
 * both the Graph and the game server played by one fake HTTP client. A read turns the reply into
 * records or an error number and calls exactly one of two callbacks. A deletion has no callback,
 * so its tests follow the traffic instead: a failed delete asks the game server for a fresh token
 * and tries again with it. Both take the token from DataStore, which is why the fixture writes one
 * first.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "QuillmoorFBAppRequestData.h"
#include "common/DataStore.h"
#include "social/FacebookHelper.h"
#include "support/GameTest.h"

namespace {

constexpr const char* kGraph = "http://127.0.0.1:8787/graph/";

// The mailbox's reading and deletion against the fake Graph API and game server.
class GiftMailboxTest : public GameTest {
protected:
    // The blank and the & would break a query string, so the expected URLs show the token as
    // to%20ken%261 and prove it was encoded.
    GiftMailboxTest() { DataStore::write("to ken&1", DataStore::FB_ACCESS_TOKEN_KEY); }

    struct Outcome {
        std::vector<std::shared_ptr<QuillmoorFBAppRequestData>> requests;
        std::optional<int> errorID;
        // Shared by both callbacks, so a value of 1 rules out a second answer as well as a missing
        // one.
        int calls = 0;
    };

    // Reads the mailbox and answers the read with `answer`.
    Outcome readMailbox(const std::function<void()>& answer) {
        Outcome outcome;
        FacebookHelper::loadFbAppRequests(
            [&outcome](auto requests) {
                outcome.requests = std::move(requests);
                ++outcome.calls;
            },
            [&outcome](const DatabaseError& error) {
                outcome.errorID = error.errorID;
                ++outcome.calls;
            });
        // The order matters: the request must be pending before it is answered, and drain() must
        // deliver the answer before the return, as the callbacks hold outcome by reference.
        answer();
        drain();
        return outcome;
    }

    // Builds one mailbox element as JSON text. A null data or from leaves the key out altogether,
    // and data is passed on as given, so a string holding JSON and a plain object give different
    // elements.
    static std::string request(const std::string& id, const nlohmann::json& data,
                               const nlohmann::json& from) {
        nlohmann::json element{{"id", id}, {"created_time", "2026-12-27T10:00:00+0000"}};
        if (!data.is_null()) {
            element["data"] = data;
        }
        if (!from.is_null()) {
            element["from"] = from;
        }
        return element.dump();
    }
    static nlohmann::json sender(const std::string& id = "10000000000000001") {
        return {{"id", id}, {"name", "Mira Castellan"}};
    }

    std::vector<const engine::FakeHttpClient::Request*> sent(engine::FakeHttpClient::Method method,
                                                             const std::string& part) {
        std::vector<const engine::FakeHttpClient::Request*> found;
        for (const auto& request : http.requests()) {
            if (request.method == method && request.url.find(part) != std::string::npos) {
                found.push_back(&request);
            }
        }
        return found;
    }
};

TEST_F(GiftMailboxTest, TheMailboxReadsWithTheEncodedStoredTokenAndNeverLogsIt) {
    readMailbox([this] { http.respondNext(R"({"data":[]})"); });
    ASSERT_EQ(http.requests().size(), 1u);
    EXPECT_EQ(http.requests()[0].method, engine::FakeHttpClient::Method::Get);
    EXPECT_EQ(http.requests()[0].url, std::string(kGraph) + "me/apprequests?access_token=to%20ken%261");

    // Replaces the stored token between two reads, so a copy kept from the first read would show
    // up in the second URL.
    DataStore::write("second-token", DataStore::FB_ACCESS_TOKEN_KEY);
    readMailbox([this] { http.failNext({.status = 500, .message = "down"}); });
    EXPECT_NE(http.last().url.find("access_token=second-token"), std::string::npos) << "read at each call";
    EXPECT_FALSE(log.contains("to ken")) << "the token never reaches the log";
    EXPECT_FALSE(log.contains("to%20ken"));
    EXPECT_FALSE(log.contains("second-token"));
}

// A record needs a usable request id, a sender with an id, and data that is a string of valid
// JSON. The type is not needed: 129_456 has none and 130_456 has the text 301, and both are kept
// with type 0. Ids with slashes or a question mark, and an empty one, are dropped, and a bad
// element does not stop those after it.
TEST_F(GiftMailboxTest, EachRequestThatReadsBecomesARecordAndTheRestAreLeftOut) {
    const std::string good = request("123_456", R"({"type":302})", sender());
    const struct {
        const char* what;
        std::string element;
        bool kept;
    } elements[] = {
        {"a good gift", good, true},
        {"data that is not JSON", request("124_456", "{type:302", sender()), false},
        {"data that is not a text", request("125_456", nlohmann::json{{"type", 302}}, sender()), false},
        {"no data", request("126_456", nullptr, sender()), false},
        {"no sender", request("127_456", R"({"type":302})", nullptr), false},
        {"a sender without an id", request("128_456", R"({"type":302})", {{"name", "Nobody"}}), false},
        {"a request id that climbs folders", request("../../x", R"({"type":302})", sender()), false},
        {"a request id with a query", request("1?access_token=x", R"({"type":302})", sender()), false},
        {"an empty request id", request("", R"({"type":302})", sender()), false},
        {"an untyped plea", request("129_456", R"({"kind":301})", sender("10000000000000002")), true},
        {"a type that is text", request("130_456", R"({"type":"301"})", sender()), true},
        {"not an object", R"("123_456")", false},
    };
    std::string list;
    for (const auto& element : elements) {
        list += (list.empty() ? "" : ",") + element.element;
    }
    const auto outcome = readMailbox([&] { http.respondNext(R"({"data":[)" + list + "]}"); });
    ASSERT_EQ(outcome.calls, 1);
    ASSERT_FALSE(outcome.errorID);
    std::vector<std::string> kept;
    for (const auto& record : outcome.requests) {
        kept.push_back(record->requestId);
    }
    EXPECT_EQ(kept, (std::vector<std::string>{"123_456", "129_456", "130_456"}));

    ASSERT_EQ(outcome.requests.size(), 3u);
    const auto& gift = *outcome.requests[0];
    EXPECT_EQ(gift.requestType, 302);
    EXPECT_EQ(gift.senderId, "10000000000000001");
    EXPECT_EQ(gift.senderName, "Mira Castellan");
    EXPECT_EQ(outcome.requests[1]->requestType, 0) << "no type reads 0";
    EXPECT_EQ(outcome.requests[2]->requestType, 0) << "a type that is not a number reads 0";
}

// A reply that parses but has no usable data list counts as an empty mailbox, not as an error.
// Text that is not JSON gives 1132. A failed request gives 101, except for a 400 whose body is an
// OAuth refusal, which gives 1009; the same status with another body stays at 101.
TEST_F(GiftMailboxTest, EveryReadEndsInExactlyOneAnswerByWhatTheNetworkSaid) {
    const std::string oauthRefusal =
        R"({"error":{"message":"Invalid OAuth access token.","type":"OAuthException","code":190}})";
    const struct {
        const char* what;
        std::function<void(engine::FakeHttpClient&)> answer;
        std::optional<int> errorID;
        std::size_t requests;
    } roads[] = {
        {"no data list", [](auto& http) { http.respondNext(R"({"paging":{}})"); }, std::nullopt, 0},
        {"a data list that is not a list", [](auto& http) { http.respondNext(R"({"data":7})"); },
         std::nullopt, 0},
        {"a reply that is not JSON", [](auto& http) { http.respondNext("<html>busy</html>"); }, 1132, 0},
        {"the token refused",
         [&](auto& http) { http.failNext({.status = 400, .message = "HTTP 400", .body = oauthRefusal}); },
         1009, 0},
        {"a 400 that is no OAuth refusal",
         [](auto& http) { http.failNext({.status = 400, .message = "HTTP 400", .body = "bad"}); }, 101, 0},
        {"a server error", [](auto& http) { http.failNext({.status = 500, .message = "HTTP 500"}); }, 101, 0},
        {"a refused connection", [](auto& http) { http.failNext({.status = 0, .message = "refused"}); }, 101,
         0},
    };
    for (const auto& road : roads) {
        const auto outcome = readMailbox([&] { road.answer(http); });
        EXPECT_EQ(outcome.calls, 1) << road.what;
        EXPECT_EQ(outcome.errorID, road.errorID) << road.what;
        EXPECT_EQ(outcome.requests.size(), road.requests) << road.what;
    }
}

// The traffic runs delete, failure, refresh with fresh-1, delete, failure, refresh with fresh-2,
// delete, failure, stop. That makes 3 deletes and 2 refreshes, and nothing is left pending
// afterwards.
TEST_F(GiftMailboxTest, AFailedDeletionRefreshesTheTokenAndRetriesAtMostTwice) {
    FacebookHelper::notificationClear("123_456");
    ASSERT_EQ(http.requests().size(), 1u);
    EXPECT_EQ(http.last().method, engine::FakeHttpClient::Method::Delete);
    EXPECT_EQ(http.last().url, std::string(kGraph) + "123_456?access_token=to%20ken%261");

    for (const char* fresh : {"fresh-1", "fresh-2"}) {
        http.failNext({.status = 500, .message = "HTTP 500"});
        drain();
        ASSERT_EQ(sent(engine::FakeHttpClient::Method::Post, "REFRESH_FACEBOOK_TOKEN").size(),
                  fresh == std::string("fresh-1") ? 1u : 2u);
        http.respondNext(signedReply({{"access_token", fresh}}));
        drain();
        EXPECT_NE(http.last().url.find(std::string("access_token=") + fresh), std::string::npos)
            << "the retry carries the refreshed token";
    }
    http.failNext({.status = 500, .message = "HTTP 500"});
    drain();
    EXPECT_EQ(sent(engine::FakeHttpClient::Method::Delete, "123_456").size(), 3u);
    EXPECT_EQ(sent(engine::FakeHttpClient::Method::Post, "REFRESH_FACEBOOK_TOKEN").size(), 2u)
        << "the bound is reached: given up";
    EXPECT_TRUE(http.pending().empty());
    EXPECT_FALSE(log.contains("fresh-"));
}

TEST_F(GiftMailboxTest, ADeletionEndsQuietlyOnSuccessOnARefusedRefreshAndForAForeignId) {
    FacebookHelper::notificationClear("200_1");
    http.respondNext(R"({"success":true})");
    drain();
    EXPECT_EQ(http.requests().size(), 1u);

    // A new id keeps this case apart from the first, since sent() looks for 201_1 in the URL.
    // Delete and refresh both fail here, so the count of 1 shows that no retry follows without a
    // fresh token.
    FacebookHelper::notificationClear("201_1");
    http.failNext({.status = 0, .message = "refused"});
    drain();
    http.failNext({.status = 0, .message = "refused"});  // the refresh itself
    drain();
    EXPECT_EQ(sent(engine::FakeHttpClient::Method::Delete, "201_1").size(), 1u);

    const auto before = http.requests().size();
    // The id becomes part of the URL's path, so one with slashes or an empty one sends nothing and
    // the total stays put.
    FacebookHelper::notificationClear("1/../me/permissions");
    FacebookHelper::notificationClear("");
    EXPECT_EQ(http.requests().size(), before);
}

}  // namespace
