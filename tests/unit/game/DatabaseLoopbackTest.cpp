// The whole road through the real libcurl client: a signed form over HTTP to a tiny server on
// 127.0.0.1 that checks the signature the way the game server does, and its signed reply back
// through the main queue.
#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "Main.h"
#include "ProtocolSignature.h"
#include "engine/net/CurlHttpClient.h"
#include "support/DatabaseFixture.h"

namespace {

using nlohmann::json;

// Answers on a background thread while the test thread reads what arrived, so the recorded command
// and form are touched only under the mutex. The object must outlive the requests sent to it.
class GameServerStandIn {
public:
    GameServerStandIn() {
        server_.Post(
            R"(/api/([A-Z_]+))", [this](const httplib::Request& request, httplib::Response& response) {
                ProtocolSignature::TextFields fields;
                std::string hash;
                // The hash covers the other fields, so it has to be taken out before the signature
                // is computed again.
                for (const auto& [name, value] : request.params) {
                    if (name == "hash") {
                        hash = value;
                    } else {
                        fields.emplace_back(name, value);
                    }
                }
                const bool signedRight = hash == ProtocolSignature::sign(fields, "qk7vbnt");
                {
                    // Recording happens before the signature verdict and before the reply goes
                    // out, so a test that has seen the reply finds the matching command and form
                    // here. The inner block releases the lock before the reply is built.
                    const std::lock_guard lock(mutex_);
                    command_ = request.matches[1];
                    form_ = std::map<std::string, std::string>(request.params.begin(), request.params.end());
                }
                // A wrong signature is answered with an ordinary JSON body, so the client sees a
                // game error with a code and not a failed connection.
                if (!signedRight) {
                    response.set_content(json({{"error", 1}, {"code", 1001}, {"message", "bad hash"}}).dump(),
                                         "application/json");
                    return;
                }
                response.set_content(
                    game_testing::GameTestWorld::signedReply({{"credits_given", true},
                                                              {"credit_balance", 4200},
                                                              {"credit_amount", 200},
                                                              {"echo", request.get_param_value("name")}}),
                    "application/json");
            });
        // One request per connection, so that no idle connection keeps a worker waiting when the
        // server is stopped.
        server_.set_keep_alive_max_count(1);
        // Binding before the thread starts fixes port_ while only one thread exists, which is why
        // endpoint() can read it without the lock.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~GameServerStandIn() {
        // Stopping comes first: the thread leaves its listening loop only then, so joining earlier
        // would wait forever. Destroying a thread that was not joined would end the program.
        server_.stop();
        thread_.join();
    }

    std::string endpoint() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/"; }
    std::string command() const {
        // The return value is copied while the lock is held; a reference would be read after its
        // release.
        const std::lock_guard lock(mutex_);
        return command_;
    }
    std::map<std::string, std::string> form() const {
        const std::lock_guard lock(mutex_);
        return form_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::string command_;
    std::map<std::string, std::string> form_;
};

class DatabaseLoopbackTest : public DatabaseFixture {
protected:
    void SetUp() override {
        // The base set-up runs first so that it cannot replace the endpoint and client chosen
        // here.
        DatabaseFixture::SetUp();
        settings->set("API_PRODUCTION_ENDPOINT", server.endpoint());
        Database::setHttpClient(&curl);
    }

    // Members are destroyed in reverse order, so the client goes away before the server it talks
    // to.
    GameServerStandIn server;
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    engine::CurlHttpClient curl{queue, Main::identity().name};
};

TEST_F(DatabaseLoopbackTest, SignedRequestAndReplyMakeTheWholeRoad) {
    store("PLAYER_ID", "15");
    // "=", "&" and "+" have a meaning in form data. Unencoded, they would split the value or turn
    // into a space, and the server's signature check would see other text.
    store("PLAYER_SECRET", "s3cr=t&+x");
    std::optional<json> reply;
    std::optional<DatabaseError> error;
    Database::SendCommand(
        "COLLECT_CREDIT_BONUS", {{"name", "Zoë & Ann=1"}}, [&](const json& value) { reply = value; },
        [&](const DatabaseError& value) { error = value; });

    // Waiting for either outcome ends the wait at once on an error, and the next check then prints
    // it before reply is dereferenced.
    ASSERT_TRUE(drainUntil([&] { return reply || error; }));
    ASSERT_FALSE(error) << error->errorID << " " << error->message;
    EXPECT_EQ((*reply)["credit_balance"], 4200);
    EXPECT_EQ((*reply)["echo"], "Zoë & Ann=1");
    EXPECT_EQ(server.command(), "COLLECT_CREDIT_BONUS");
    EXPECT_EQ(server.form().at("s"), "s3cr=t&+x");
    EXPECT_EQ(server.form().at("uid"), "15");
}

TEST_F(DatabaseLoopbackTest, OperationWritesTheModelFromTheRealReply) {
    std::optional<CreditBonusResult> bonus;
    Database::collectCreditBonusLimited(
        owner, [&](CreditBonusResult value) { bonus = value; },
        [&](const DatabaseError& error) { ADD_FAILURE() << error.errorID << " " << error.message; });
    ASSERT_TRUE(drainUntil([&] { return bonus.has_value(); }));
    EXPECT_TRUE(bonus->creditsGiven);
    EXPECT_EQ(bonus->creditAmount, 200);
    EXPECT_EQ(UserInfo::getInstance().creditBalance, 4200);
    EXPECT_EQ(server.command(), "COLLECT_CREDIT_BONUS_LIMITED");
}

TEST_F(DatabaseLoopbackTest, UnreachableServerIsAConnectionError) {
    // This overrides the endpoint from SetUp with a port where no server is expected to listen.
    settings->set("API_PRODUCTION_ENDPOINT", "http://127.0.0.1:1/api/");
    std::optional<DatabaseError> error;
    Database::SendCommand(
        "LOAD_LOBBY", {}, [](const json&) {}, [&](const DatabaseError& value) { error = value; });
    ASSERT_TRUE(drainUntil([&] { return error.has_value(); }));
    // No reply exists to carry a code, so this id is set on the client side.
    EXPECT_EQ(error->errorID, 101);
}

}  // namespace
