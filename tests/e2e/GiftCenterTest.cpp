#include <gtest/gtest.h>

#include <httplib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "DailyBonusScript.h"
#include "DevServer.h"
#include "GameRun.h"
#include "InviteScript.h"
#include "SaleScript.h"
#include "engine/net/Url.h"

namespace {

namespace fs = std::filesystem;

// The Graph stand-in's default test user (config/dev.json), as whom the game logs in.
constexpr const char* kPlayerB = "10000000000000004";
// The development server's gift of credits.
constexpr std::int64_t kGiftCredits = 500;

// The Graph stand-in as the test talks to it, as another of its test users.
class GraphUser {
public:
    GraphUser(const DevServer& server, const std::string& userId) : server_(server) {
        const auto reply = post("dev/login", {{"user", userId}});
        token_ = reply.value("access_token", "");
        if (token_.empty()) {
            throw std::runtime_error("no log-in for the test user " + userId + ": " + reply.dump());
        }
    }

    // The request as the game's request dialog sends it: the type inside the data text.
    void sendRequest(const std::string& to, int type) const {
        post("dev/apprequests", {{"access_token", token_},
                                 {"to", to},
                                 {"data", nlohmann::json{{"type", type}}.dump()},
                                 {"message", "from the test"}});
    }
    nlohmann::json pendingRequests() const {
        return get("me/apprequests?access_token=" + engine::percentEncode(token_));
    }

    static nlohmann::json users(const DevServer& server) { return fetch(server, "dev/users"); }

private:
    nlohmann::json post(const std::string& path, const engine::FormFields& fields) const {
        const auto url = server_.url("/graph/" + path);
        httplib::Client client(url.substr(0, url.find('/', 7)));
        const auto reply = client.Post(url.substr(url.find('/', 7)), engine::encodeForm(fields),
                                       "application/x-www-form-urlencoded");
        if (!reply) {
            throw std::runtime_error("the Graph stand-in did not answer " + path);
        }
        return nlohmann::json::parse(reply->body, nullptr, false);
    }
    nlohmann::json get(const std::string& path) const { return fetch(server_, path); }
    static nlohmann::json fetch(const DevServer& server, const std::string& path) {
        const auto url = server.url("/graph/" + path);
        httplib::Client client(url.substr(0, url.find('/', 7)));
        const auto reply = client.Get(url.substr(url.find('/', 7)));
        if (!reply) {
            throw std::runtime_error("the Graph stand-in did not answer " + path);
        }
        return nlohmann::json::parse(reply->body, nullptr, false);
    }

    const DevServer& server_;
    std::string token_;
};

std::string anotherUser(const DevServer& server) {
    for (const auto& user : GraphUser::users(server).value("data", nlohmann::json::array())) {
        if (user.value("id", "") != kPlayerB) {
            return user.value("id", "");
        }
    }
    throw std::runtime_error("the Graph stand-in has only one test user");
}

// The introduction up to the log-in dialog, the social log-in, the name entry: B has an account.
const char* kFirstRun =
    "wait 3\ntap-builder\nwait 1\ntap-builder\nwait 4\ntap 284 171\nwait 2\ntype Bea Gifted\nkey enter\n"
    "wait 1\ntap-builder\nwait 13\nexpect-state 1\nquit\n";

// In the e2e window's 568 by 320 points: the gifts button, and the middle of the gift center's
// first two rows (the mailbox lists requests in the order they were sent: the gift, then the plea).
constexpr const char* kGiftsTap = "tap 55 104\n";
constexpr const char* kFirstRowTap = "tap 200 118\n";
constexpr const char* kSecondRowTap = "tap 200 169\n";

std::int64_t lastBalanceShown(const std::string& log) {
    const std::string mark = "balance shown: ";
    const auto at = log.rfind(mark);
    return at == std::string::npos ? -1 : std::stoll(log.substr(at + mark.size()));
}

// A, another test user, sends B a gift and a plea. B's lobby counts both on the gifts button; the
// gift center shows A's rows with A's picture; "Ok" flies the gift into the bar and the server
// keeps it; "Send" on the plea answers A with credits, which A finds in the mailbox.
TEST(GiftCenterTest, AFriendsGiftIsCreditedAndHisPleaIsAnsweredWithCredits) {
    const fs::path folder = game_run::makeTemporaryFolder();
    const DevServer server(folder);
    ASSERT_EQ(game_run::runScript(server, folder, kFirstRun), 0) << game_run::readFile(folder / "game.log");

    const std::string playerA = anotherUser(server);
    const GraphUser a(server, playerA);
    a.sendRequest(kPlayerB, 302);
    a.sendRequest(kPlayerB, 301);

    const fs::path lobby = folder / "lobby.png";
    const fs::path gifts = folder / "gift-center.png";
    const fs::path handled = folder / "handled.png";
    // The first returning arrival offers the daily bonus, the sale and the invitation before the tower.
    const std::string script = "wait 4\n" + daily_bonus_script::playAndClose() + sale_script::close() +
                               invite_script::close() + "log-balance\nscreenshot " + lobby.string() + "\n" +
                               kGiftsTap + "wait 2\nscreenshot " + gifts.string() + "\n" + kFirstRowTap +
                               "wait 3\nlog-balance\n" + kSecondRowTap + "wait 2\nscreenshot " +
                               handled.string() + "\nquit\n";
    ASSERT_EQ(game_run::runScript(server, folder, script), 0) << game_run::readFile(folder / "game.log");
    const std::string log = game_run::readFile(folder / "game.log");
    EXPECT_NE(log.find("the gifts badge counts 2"), std::string::npos) << log;
    EXPECT_NE(log.find("sending ACCEPT_FB_CREDITS_REQUEST"), std::string::npos) << log;
    EXPECT_FALSE(game_run::reportsFault(log)) << log;
    EXPECT_TRUE(fs::is_regular_file(folder / "storage" / "fb_images" / (playerA + ".png")))
        << "A's picture is kept";
    EXPECT_GT(game_run::sampledColours(gifts), 8u);
    const auto before = log.find("balance shown: ");
    ASSERT_NE(before, std::string::npos) << log;
    const std::int64_t first = std::stoll(log.substr(before + 15));
    EXPECT_EQ(lastBalanceShown(log), first + kGiftCredits) << "the client shows the gift\n" << log;

    ASSERT_EQ(game_run::runScript(server, folder, "wait 4\nlog-balance\nquit\n"), 0);
    EXPECT_EQ(lastBalanceShown(game_run::readFile(folder / "game.log")), first + kGiftCredits)
        << "the server kept the gift";

    bool answered = false;
    for (const auto& request : a.pendingRequests().value("data", nlohmann::json::array())) {
        const auto data = nlohmann::json::parse(request.value("data", ""), nullptr, false);
        answered = answered || (request["from"].value("id", "") == kPlayerB && data.is_object() &&
                                data.value("type", 0) == 302);
    }
    EXPECT_TRUE(answered) << a.pendingRequests().dump();
    fs::remove_all(folder);
}

}  // namespace
