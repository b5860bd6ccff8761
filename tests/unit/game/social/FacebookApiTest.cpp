/*
 * Tests the friend load and the removal of the app's permissions against a fake HTTP client. One
 * load posts a batch of two queries, friends and invitable friends; the reply is merged into the
 * list held by UserInfo, and a single loaded or error event tells the outcome. The fixture stores
 * the token before a request is made, and the load helper starts, answers and drains in that
 * order, so the tests can read the list and the events right after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "UserInfo.h"
#include "common/DataStore.h"
#include "common/QuillmoorEvent.h"
#include "social/FacebookApi.h"
#include "support/GameTest.h"

namespace {

constexpr const char* kGraph = "http://127.0.0.1:8787/graph/";

// The friend load and the app's removal against the fake Graph API.
class FacebookApiTest : public GameTest {
protected:
    FacebookApiTest() {
        // The + and / change under percent-encoding, so the tests can tell a raw token (tok+en/1
        // in the batch body) from an encoded one (tok%2Ben%2F1 in the removal's URL).
        DataStore::write("tok+en/1", DataStore::FB_ACCESS_TOKEN_KEY);
        UserInfo::getInstance();  // its start announces an empty list of its own
        events.listen({QuillmoorEvent::FACEBOOK_FRIENDS_LOADED, QuillmoorEvent::FACEBOOK_FRIENDS_LOAD_ERROR});
    }

    // Returned as text, not as an object, because a batch result carries its body as a string that
    // is itself JSON.
    static std::string people(const nlohmann::json& list) { return nlohmann::json{{"data", list}}.dump(); }
    static nlohmann::json person(const std::string& id, const std::string& first, const std::string& last) {
        return {{"id", id}, {"first_name", first}, {"last_name", last}};
    }
    // Both arguments go in as strings, so dump() escapes them and a reader has to parse twice: the
    // array first, then each body.
    static std::string batchReply(const std::string& friends, const std::string& invitable) {
        return nlohmann::json::array(
                   {{{"code", 200}, {"body", friends}}, {{"code", 200}, {"body", invitable}}})
            .dump();
    }

    // Loads the friends and answers the batch with `answer`.
    void load(const std::function<void()>& answer) {
        FacebookApi().LoadFriends();  // the load outlives the object that started it
        answer();
        drain();
    }

    std::vector<std::string> friendIds() {
        std::vector<std::string> ids;
        for (const auto& friendOf : UserInfo::getInstance().facebookFriends()) {
            ids.push_back(friendOf.facebookUserId + " " + friendOf.displayName());
        }
        return ids;
    }
};

TEST_F(FacebookApiTest, TheBatchGoesOutAsTheGraphReadsItWithTheTokenUnencoded) {
    FacebookApi().LoadFriends();
    ASSERT_EQ(http.requests().size(), 1u);
    EXPECT_EQ(http.last().method, engine::FakeHttpClient::Method::Post);
    EXPECT_EQ(http.last().url, std::string(kGraph) + "v2.2/");
    EXPECT_EQ(http.last().body,
              R"(batch=[{"method":"GET","relative_url":"me/friends?fields=id,first_name,last_name"},)"
              R"({"method":"GET","relative_url":"me/invitable_friends?fields=id,first_name,last_name"}])"
              "&access_token=tok+en/1");
    EXPECT_FALSE(log.contains("tok+en"));
}

// Friends are taken before invitable ones, and a person is skipped when the id or the full name is
// already present. Here 13 and inv_2 fall to the name Teo Brandt, the second 12 and the later 11
// to their ids, and 14 for want of a last name, which leaves 3 of 8.
TEST_F(FacebookApiTest, FriendsComeFirstAndEachIdAndEachNameOnlyOnce) {
    const auto friends = people({person("11", "Teo", "Brandt"),
                                 person("12", "Ines", "Okafor"),
                                 person("13", "Teo", "Brandt"),  // another Teo Brandt: the first wins
                                 {{"id", "14"}, {"first_name", "Nameless"}},  // unreadable
                                 person("12", "Ines", "Again")});             // the same id twice
    const auto invitable = people({person("inv_1", "Nora", "Lindqvist"),
                                   person("inv_2", "Teo", "Brandt"),  // a friend also invitable
                                   person("11", "Someone", "Else")});
    load([&] { http.respondNext(batchReply(friends, invitable)); });
    EXPECT_EQ(friendIds(),
              (std::vector<std::string>{"11 Teo Brandt", "12 Ines Okafor", "inv_1 Nora Lindqvist"}));
    EXPECT_EQ(events.types(), std::vector<std::string>{"FACEBOOK_FRIENDS_LOADED"});
}

// A reply is a failure when it is no array or when a result's body is absent or not JSON. A result
// that parses but names no people, even one with code 404, only adds nobody.
TEST_F(FacebookApiTest, ALoadEndsInOneEventAndAFailureKeepsTheFriendsHeld) {
    UserInfo::getInstance().setFacebookFriends({Friend("99", "Held", "Friend")});
    events.raised.clear();
    const struct {
        const char* what;
        std::string reply;  // empty: the request fails
        const char* event;
        // Size of the held list afterwards. The failing roads come first because each relies on
        // the friend stored above still being there (1); a successful empty load replaces the list
        // and leaves 0.
        std::size_t friends;
    } roads[] = {
        {"a refused token", "", "FACEBOOK_FRIENDS_LOAD_ERROR", 1},
        {"a reply that is not a list", R"({"data":[]})", "FACEBOOK_FRIENDS_LOAD_ERROR", 1},
        {"a body that is not JSON", R"([{"code":200,"body":"<html>"}])", "FACEBOOK_FRIENDS_LOAD_ERROR", 1},
        {"a result without a body", R"([{"code":200}])", "FACEBOOK_FRIENDS_LOAD_ERROR", 1},
        {"results without people", R"([{"code":200,"body":"{}"},{"code":404,"body":"{\"error\":{}}"}])",
         "FACEBOOK_FRIENDS_LOADED", 0},
        {"two empty lists", batchReply(people(nlohmann::json::array()), people(nlohmann::json::array())),
         "FACEBOOK_FRIENDS_LOADED", 0},
    };
    for (const auto& road : roads) {
        events.raised.clear();
        load([&] {
            if (road.reply.empty()) {
                http.failNext({.status = 400, .message = "HTTP 400"});
            } else {
                http.respondNext(road.reply);
            }
        });
        EXPECT_EQ(events.types(), std::vector<std::string>{road.event}) << road.what;
        EXPECT_EQ(UserInfo::getInstance().facebookFriends().size(), road.friends) << road.what;
    }
}

TEST_F(FacebookApiTest, RemovingTheAppDeletesItsPermissionsAndOnlyLogsTheAnswer) {
    FacebookApi::removeFacebookApp();
    ASSERT_EQ(http.requests().size(), 1u);
    EXPECT_EQ(http.last().method, engine::FakeHttpClient::Method::Delete);
    EXPECT_EQ(http.last().url, std::string(kGraph) + "v2.2/me/permissions?access_token=tok%2Ben%2F1");
    http.failNext({.status = 400, .message = "HTTP 400"});
    drain();
    EXPECT_TRUE(log.contains("removeFacebookApp failed: HTTP 400"));
    EXPECT_FALSE(log.contains("tok%2Ben"));
}

}  // namespace
