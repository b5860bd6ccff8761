// Each armed fault does what it says, for its command only, and goes away when cleared.
#include "DevServerHarness.h"

#include <chrono>
#include <future>

namespace devserver::testing {
namespace {

constexpr const char* kCommand = "LOAD_LOBBY_NEW_PLAYER";

// Hands back the bare result instead of going through GameClient::call, whose own checks would
// fail the test on exactly the replies these faults produce: none at all, a page that is not JSON,
// or a wrong hash. An empty result means that no reply arrived.
httplib::Result rawPost(const RunningServer& server, const GameClient& client, const std::string& command,
                        int readTimeoutMs = 10000) {
    auto http = server.http();
    // The timeout is given as seconds plus microseconds, so 300 ms becomes 0 and 300000, and the
    // default 10000 ms becomes 10 and 0.
    http->set_read_timeout(readTimeoutMs / 1000, (readTimeoutMs % 1000) * 1000);
    return http->Post(("/api/" + command).c_str(), engine::encodeForm(client.form(command, {})),
                      "application/x-www-form-urlencoded");
}

// The check GameClient::post makes, but as a yes or no so that a test can expect it to fail.
// Parsing without exceptions turns an unreadable body into a value that is no object, which gives
// false here instead of throwing.
bool signatureHolds(const RunningServer& server, const std::string& body) {
    const auto json = nlohmann::json::parse(body, nullptr, false);
    return json.is_object() && json.value("hash", "") == replySignature(json, server.options().replySalt);
}

TEST(FaultInjection, AnErrorCodeComesAsASignedRefusalWithoutRunningTheCommand) {
    RunningServer server;
    GameClient client(server);
    client.createGuest("Erin");
    server.control("fault",
                   {{"target", "COLLECT_CREDIT_BONUS"}, {"mode", "error"}, {"code", "1012"}, {"times", "1"}});
    // Moves the server's time on so that the new account's bonus can be collected. Had the refused
    // call run the command as well, the second call would find the bonus already taken.
    server.control("advance-time", {{"seconds", "600"}});
    EXPECT_EQ(errorCode(client.call("COLLECT_CREDIT_BONUS")), 1012);
    EXPECT_TRUE(client.call("COLLECT_CREDIT_BONUS")["credits_given"].get<bool>());  // the bonus was still due
}

TEST(FaultInjection, GarbageIsAnHtmlPageAndAWrongHashFailsTheSignature) {
    RunningServer server;
    GameClient client(server);
    server.control("fault", {{"target", kCommand}, {"mode", "garbage"}, {"times", "1"}});
    // Each fault here is armed for one reply, so this request uses it up and the next fault starts
    // from a healthy command.
    const auto garbage = rawPost(server, client, kCommand);
    ASSERT_TRUE(garbage);
    EXPECT_TRUE(nlohmann::json::parse(garbage->body, nullptr, false).is_discarded());
    EXPECT_EQ(garbage->get_header_value("Content-Type"), "text/html");

    server.control("fault", {{"target", kCommand}, {"mode", "bad_hash"}, {"times", "1"}});
    const auto wrong = rawPost(server, client, kCommand);
    ASSERT_TRUE(wrong);
    // The payload still arrives whole; only the signature over it is wrong.
    EXPECT_TRUE(nlohmann::json::parse(wrong->body).contains("floors"));
    EXPECT_FALSE(signatureHolds(server, wrong->body));

    const auto healthy = rawPost(server, client, kCommand);
    ASSERT_TRUE(healthy);
    EXPECT_TRUE(signatureHolds(server, healthy->body));
}

TEST(FaultInjection, ADroppedConnectionGivesTheClientNoReply) {
    RunningServer server;
    GameClient client(server);
    // Armed without a count, so the fault outlasts the first request and holds until the reset.
    server.control("fault", {{"target", kCommand}, {"mode", "drop"}});
    EXPECT_FALSE(rawPost(server, client, kCommand));
    EXPECT_FALSE(rawPost(server, client, kCommand));  // until cleared
    server.control("reset", {});
    EXPECT_TRUE(rawPost(server, client, kCommand));
}

TEST(FaultInjection, AHungRequestAnswersNothingUntilReleasedAndOtherCommandsStillWork) {
    RunningServer server;
    GameClient client(server);
    // Two requests are meant to hang: the one that gives up after 300 ms and the pending one
    // below. The count is then used up, which is why the last request is answered.
    server.control("fault", {{"target", kCommand}, {"mode", "hang"}, {"times", "2"}});
    EXPECT_FALSE(rawPost(server, client, kCommand, 300));  // nothing within the client's patience
    // Needs a thread of its own, because the call blocks until the release. A deferred call would
    // only start at get(), and awaitHung(2) would wait for a second request that was never sent.
    auto pending = std::async(std::launch::async, [&] { return rawPost(server, client, kCommand); });
    // A second client, since the pending thread is using the first one and form() advances its
    // draw counter without a lock.
    GameClient other(server);
    other.createGuest("Not Hung");  // another command is served meanwhile
    // The request abandoned after 300 ms still counts as hung on the server, so two are expected.
    // Releasing before the pending one has arrived could miss it.
    server.server().faults().awaitHung(2);
    server.control("release", {});
    EXPECT_FALSE(pending.get());  // released, the hung request closes without a reply
    EXPECT_TRUE(rawPost(server, client, kCommand));
}

TEST(FaultInjection, ADelayHoldsTheReplyBackAndAnyCommandTargetsEveryCommand) {
    RunningServer server;
    GameClient client(server);
    server.control("fault", {{"target", "*"}, {"mode", "delay"}, {"delay_ms", "200"}, {"times", "1"}});
    // Started before the request is sent, on a clock that never goes backwards. Only the lower
    // bound is checked, as the time beyond 200 ms depends on the load of the machine running the
    // test.
    const auto start = std::chrono::steady_clock::now();
    const auto reply = rawPost(server, client, kCommand);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(reply);
    EXPECT_TRUE(signatureHolds(server, reply->body));
    EXPECT_GE(elapsed, std::chrono::milliseconds(200));
}

TEST(FaultInjection, FaultsGivenAtStartAreArmedAndBadOnesAreRefused) {
    auto options = testOptions();
    options.faults = {"LOAD_LOBBY_NEW_PLAYER:error:1013"};
    RunningServer server(options);
    GameClient client(server);
    EXPECT_EQ(errorCode(client.call(kCommand)), 1013);
    // A mode that does not exist and a text without any mode both throw; the control route answers
    // an unknown mode with status 400 instead.
    EXPECT_THROW(FaultInjector::parse("LOAD_LOBBY:explode"), std::invalid_argument);
    EXPECT_THROW(FaultInjector::parse("no-mode"), std::invalid_argument);
    const auto bad =
        server.http()->Post("/control/fault", "target=X&mode=melt", "application/x-www-form-urlencoded");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
}

}  // namespace
}  // namespace devserver::testing
