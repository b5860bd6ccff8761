/*
 * Sends commands through Database::SendCommand over a fake HTTP client and checks both directions:
 * the form fields and signature that leave, and which callback runs for each kind of answer. A
 * test sends, answers a request by its index with respond or fail, and then calls drain, because
 * callbacks run from the drain and not from the answer. The fixture's two vectors collect the
 * outcomes, so their sizes show whether a command completed, failed or is still waiting.
 */
#include <gtest/gtest.h>

#include "GameConstants.h"
#include "common/ErrorCodes.h"
#include "engine/runtime/Log.h"
#include "support/DatabaseFixture.h"

namespace {

using nlohmann::json;

class SendCommandTest : public DatabaseFixture {
protected:
    // Sends a command and collects whichever callback runs.
    void send(std::string_view command, const Database::Fields& fields = {}) {
        // Both callbacks only append, and they capture the fixture by pointer. An outcome that
        // reaches the wrong callback therefore shows up in the other vector instead of being lost.
        Database::SendCommand(
            command, fields, [this](const json& reply) { replies.push_back(reply); },
            [this](const DatabaseError& error) { errors.push_back(error); });
    }

    // Fills the stored values that the sender puts in the form as uid, fbuid, s and oauth_token. A
    // test that skips this call sends those four as empty strings, as the new player request does.
    void storeIdentity(std::string token) {
        store("PLAYER_ID", "15");
        store("FACEBOOK_USER_ID", "10001");
        store("PLAYER_SECRET", "sekrit");
        store("FBAccessTokenKey", std::move(token));
    }

    std::vector<json> replies;
    std::vector<DatabaseError> errors;
};

TEST_F(SendCommandTest, NewPlayerRequestMatchesItsHandComputedSignature) {
    send("LOAD_LOBBY_NEW_PLAYER");

    ASSERT_EQ(http.requests().size(), 1u);
    EXPECT_EQ(request(0).url, "http://127.0.0.1:8787/api/LOAD_LOBBY_NEW_PLAYER");
    // The form keeps its own field order, while the signed text starts with the salt and then
    // lists the fields by name, from api to uid. The hash can be a constant only because random1
    // and random2 come out the same on each run. Adding or renaming a field changes the signed
    // text, so the hash must then be worked out again.
    const engine::FormFields expected = {
        {"uid", ""},
        {"fbuid", ""},
        {"s", ""},
        {"app_version", "1.0.0"},
        {"platform", "android"},
        {"api", "104"},
        {"oauth_token", ""},
        {"command", "LOAD_LOBBY_NEW_PLAYER"},
        {"random1", "1234.5678"},
        {"random2", "700.0000000000001"},
        // printf '%s'
        // 'salt=qk7vbnt&api=104&app_version=1.0.0&command=LOAD_LOBBY_NEW_PLAYER&fbuid=&oauth_token=&platform=android&random1=1234.5678&random2=700.0000000000001&s=&uid='
        // | md5sum
        {"hash", "d3757e9ad0b4a9ac1704341c7698fe7c"},
    };
    EXPECT_EQ(request(0).fields, expected);
}

TEST_F(SendCommandTest, CallerTokenReplacesTheStoredOneInFormAndSignature) {
    storeIdentity("OLDTOKEN");
    send("LOAD_ACCOUNT_FROM_FBUID", {{"oauth_token", "NEWTOKEN"}});

    // The caller's value takes the place of the stored one instead of being added after it. The
    // token stays at index 6, and the total stays at ten fields plus the hash, which makes 11; a
    // duplicate would make 12.
    EXPECT_EQ(field(0, "oauth_token"), "NEWTOKEN");
    EXPECT_EQ(request(0).fields[6].first, "oauth_token");
    EXPECT_EQ(request(0).fields.size(), 11u);
    // printf '%s'
    // 'salt=qk7vbnt&api=104&app_version=1.0.0&command=LOAD_ACCOUNT_FROM_FBUID&fbuid=10001&oauth_token=NEWTOKEN&platform=android&random1=1234.5678&random2=700.0000000000001&s=sekrit&uid=15'
    // | md5sum
    EXPECT_EQ(field(0, "hash"), "a974268296954dc34d776395a78acf67");
}

TEST_F(SendCommandTest, ByteArrayIsNeitherSentNorSigned) {
    storeIdentity("tok");
    // The number 7 goes out as the text "7" and takes its sorted place in the signed text, between
    // fbuid and oauth_token. The byteArray entry must be left out of both the form and the
    // signature, or the two would disagree.
    send("LOAD_MACHINE", {{"machine_id", 7}, {"byteArray", "\x89PNG"}});

    EXPECT_FALSE(request(0).field("byteArray"));
    EXPECT_EQ(field(0, "machine_id"), "7");
    // printf '%s'
    // 'salt=qk7vbnt&api=104&app_version=1.0.0&command=LOAD_MACHINE&fbuid=10001&machine_id=7&oauth_token=tok&platform=android&random1=1234.5678&random2=700.0000000000001&s=sekrit&uid=15'
    // | md5sum
    EXPECT_EQ(field(0, "hash"), "925920a8da55ad4e2a5a421b77b1f54a");
}

TEST_F(SendCommandTest, EndpointIsReadWhenSending) {
    send("LOAD_LOBBY");
    // The flag changes between two sends of the same command. The first request keeps the address
    // it was built with, and the second takes the new one, so the address cannot be cached at
    // startup.
    GameConstants::USE_PRODUCTION_ENDPOINT = false;
    send("LOAD_LOBBY");
    EXPECT_EQ(request(0).url, "http://127.0.0.1:8787/api/LOAD_LOBBY");
    EXPECT_EQ(request(1).url, "http://127.0.0.1:9999/dev/LOAD_LOBBY");
}

TEST_F(SendCommandTest, AReplyArrivesOnTheDrainAfterTheAnswerNeverInsideACall) {
    send("LOAD_LOBBY");
    EXPECT_TRUE(replies.empty());
    respond(0, signedBody({{"credit_balance", 10}}));
    EXPECT_TRUE(replies.empty()) << "not inside the answer";
    drain();
    ASSERT_EQ(replies.size(), 1u);

    // A request sent from a completion is answered like any other: on a later drain.
    Database::SendCommand(
        "LOAD_LOBBY", {},
        [this](const json& reply) {
            // This runs inside a drain. It sends request 2 and answers it at once, yet the drain
            // in progress must not deliver that answer: replies stays at 2 until the next drain
            // makes it 3.
            replies.push_back(reply);
            send("PULL_HANDLE");
            respond(lastIndex(), signedBody({{"winnings", 5}}));
        },
        [](const DatabaseError&) {});
    respond(1, signedBody({{"credit_balance", 20}}));
    drain();
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(http.requests().size(), 3u);
    drain();
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[2]["winnings"], 5);
}

TEST_F(SendCommandTest, SignedReplyReachesTheCompletionAndRaisesTheAd) {
    send("LOAD_LOBBY");
    // One signed reply has two effects: the completion gets the body, and the ad_network value is
    // raised as a DISPLAY_AD event under the key "ad".
    respond(0, signedBody({{"credit_balance", 10}, {"ad_network", "chartboost"}}));
    drain();

    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0]["credit_balance"], 10);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(events.raised.size(), 1u);
    EXPECT_EQ(events.raised[0].type, "DISPLAY_AD");
    EXPECT_EQ(events.raised[0].data, json({{"ad", "chartboost"}}));
}

TEST_F(SendCommandTest, NullAdNetworkRaisesNothing) {
    send("LOAD_LOBBY");
    // A key that is present but null counts as no ad, and the reply is still delivered.
    respond(0, signedBody({{"ad_network", nullptr}}));
    drain();
    EXPECT_EQ(replies.size(), 1u);
    EXPECT_TRUE(events.raised.empty());
}

TEST_F(SendCommandTest, TransportFailuresAndErrorStatusesAreConnectionErrors) {
    engine::LogCapture log;
    send("LOAD_LOBBY");
    send("LOAD_LOBBY");
    // Status 0 stands for a request that got no HTTP answer, so the log shows the transport's own
    // message. With a 503 the log shows the status number instead. The caller sees the same code
    // and an empty message in both cases.
    fail(0, {0, "Couldn't connect to server"});
    fail(1, {503, "Service Unavailable"});
    drain();

    ASSERT_EQ(errors.size(), 2u);
    for (const auto& error : errors) {
        EXPECT_EQ(error.errorID, ErrorCodes::CONNECTION);
        EXPECT_EQ(error.message, "");
    }
    EXPECT_TRUE(log.contains("load error: Couldn't connect to server"));
    EXPECT_TRUE(log.contains("load error: HTTP 503"));
    EXPECT_TRUE(replies.empty());
}

TEST_F(SendCommandTest, BodyThatIsNotJsonGetsTheReaderError) {
    engine::LogCapture log;
    send("PULL_HANDLE");
    // Unlike a connection error, this one carries a message to the caller, and the log line names
    // the command whose reply could not be read.
    respond(0, "<html><body>502 Bad Gateway</body></html>");
    drain();

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].errorID, ErrorCodes::JSON_PARSE_ERROR);
    EXPECT_FALSE(errors[0].message.empty());
    EXPECT_TRUE(log.contains("Error parsing JSON, command: PULL_HANDLE"));
    EXPECT_TRUE(replies.empty());
}

TEST_F(SendCommandTest, RefusedCommandsCarryTheServerCodeAndMessage) {
    // The refusal flag is accepted as 1, "1" or 1.0, and the code as a number or as numeric text.
    // A missing code, or one such as "soon", becomes 0, and a missing message becomes an empty
    // string.
    const struct {
        json reply;
        int code;
        const char* message;
    } cases[] = {
        {{{"error", 1}, {"code", 1003}, {"message", "Not enough credits"}}, 1003, "Not enough credits"},
        {{{"error", "1"}, {"code", "1008"}, {"message", "Name taken"}}, 1008, "Name taken"},
        {{{"error", 1}, {"message", "no code"}}, 0, "no code"},
        {{{"error", 1.0}, {"code", "soon"}}, 0, ""},
    };
    // The passes share one HTTP client whose request list keeps growing, so each answers
    // lastIndex() and not a fixed index.
    for (const auto& c : cases) {
        errors.clear();
        send("PULL_HANDLE");
        // Refusals are taken as they stand, signed or not.
        respond(lastIndex(), c.reply.dump());
        drain();
        ASSERT_EQ(errors.size(), 1u) << c.reply.dump();
        EXPECT_EQ(errors[0].errorID, c.code);
        EXPECT_EQ(errors[0].message, c.message);
    }
    EXPECT_TRUE(replies.empty());
}

TEST_F(SendCommandTest, ErrorOtherThanOneIsNotARefusal) {
    send("LOAD_LOBBY");
    // A code alone does not make a refusal; the error value decides. With error 0 the body is an
    // ordinary reply, so it has to be signed to be accepted.
    respond(0, signedBody({{"error", 0}, {"code", 1003}}));
    drain();
    EXPECT_EQ(replies.size(), 1u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SendCommandTest, RefusalLogLineNeverShowsTheSecretOrToken) {
    store("PLAYER_ID", "15");
    store("PLAYER_SECRET", "sekrit-value");
    store("FBAccessTokenKey", "EAAB-token");
    engine::LogCapture log;
    send("LOAD_LOBBY");
    // The message repeats two stored values, while "other-secret" was never stored and appears
    // only under the key s. Hiding the stored values alone would let the third one through to the
    // log.
    respond(0, json({{"error", 1},
                     {"code", 1001},
                     {"s", "other-secret"},
                     {"message", "bad secret sekrit-value for EAAB-token"}})
                   .dump());
    drain();

    ASSERT_EQ(errors.size(), 1u);
    // Without this flag the loop would also pass when no refusal line was logged at all.
    bool sawLine = false;
    for (const auto& line : log.lines()) {
        sawLine = sawLine || line.find("CONNECTION ERROR: ") != std::string::npos;
        EXPECT_EQ(line.find("sekrit-value"), std::string::npos) << line;
        EXPECT_EQ(line.find("EAAB-token"), std::string::npos) << line;
        EXPECT_EQ(line.find("other-secret"), std::string::npos) << line;
    }
    EXPECT_TRUE(sawLine);
}

TEST_F(SendCommandTest, WrongOrMissingHashGivesGeneralErrorAndUsesNothing) {
    // The tampered body keeps the hash of the old balance, and the next one has no hash. The other
    // four are valid JSON but not objects, so they count as unsigned and not as unreadable. The
    // ad_network entry lets the last check show that a rejected body raises no ad either.
    const std::string good = signedBody({{"credit_balance", 10}, {"ad_network", "x"}});
    auto tampered = json::parse(good);
    tampered["credit_balance"] = 1000000;
    auto unsigned_ = json::parse(good);
    unsigned_.erase("hash");
    const std::string bodies[] = {tampered.dump(), unsigned_.dump(), "[1,2,3]", "\"text\"", "5", "null"};

    for (const auto& body : bodies) {
        errors.clear();
        send("LOAD_LOBBY");
        respond(lastIndex(), body);
        drain();
        ASSERT_EQ(errors.size(), 1u) << body;
        EXPECT_EQ(errors[0].errorID, ErrorCodes::GENERAL_ERROR) << body;
    }
    EXPECT_TRUE(replies.empty());
    EXPECT_TRUE(events.raised.empty());
}

TEST_F(SendCommandTest, DeeplyNestedReplyIsRefusedAsUnreadable) {
    send("LOAD_LOBBY");
    // The brackets balance, so the syntax is valid and only the depth of 100000 can be the reason
    // for the refusal.
    respond(0, std::string(100000, '[') + std::string(100000, ']'));
    drain();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].errorID, ErrorCodes::JSON_PARSE_ERROR);
}

TEST_F(SendCommandTest, OverlappingRequestsCompleteInReplyOrder) {
    std::vector<std::string> order;
    for (const char* name : {"first", "second", "third"}) {
        // The name is captured by value because the callback runs after its loop pass has ended;
        // order is shared by reference and outlives the drain below.
        Database::SendCommand(
            "LOAD_LOBBY", {}, [&order, name](const json&) { order.push_back(name); },
            [&order, name](const DatabaseError&) { order.push_back(std::string(name) + " failed"); });
    }
    // Three answers wait for a single drain, which runs the callbacks in the order of arrival, 2,
    // 0, 1. The failure takes its turn among the replies and does not jump ahead.
    respond(2, signedBody({}));
    fail(0, {0, "timeout"});
    respond(1, signedBody({}));
    drain();
    EXPECT_EQ(order, (std::vector<std::string>{"third", "first failed", "second"}));
}

TEST_F(SendCommandTest, ReplacingTheServicesDropsRequestsInFlight) {
    send("LOAD_LOBBY");
    // Setting the same client again still counts as a replacement, so the answer to request 0
    // finds no callback to run.
    Database::setHttpClient(&http);
    respond(0, signedBody({}));
    drain();
    EXPECT_TRUE(replies.empty());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
