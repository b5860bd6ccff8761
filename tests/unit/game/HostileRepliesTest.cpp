// Replies a hostile or broken server can send, through the real game-server client: each ends in
// its error or in values clamped to their fields, a refused reply leaves the player model as it
// was, and nothing secret reaches the log.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <string>

#include "ReplyCheck.h"
#include "common/ErrorCodes.h"
#include "support/DatabaseFixture.h"

namespace {

using nlohmann::json;

constexpr const char* kPlayerSecret = "player-secret-77";
constexpr const char* kAccessToken = "token-4411";
// The player's credentials and what the fixture's settings mark secret.
const std::vector<std::string> kSecrets = {kPlayerSecret, kAccessToken,  "qk7vbnt",
                                           "mwz4hpqrtsa", "VNT7TESTKEY", "0c7e91b44a2f"};

// Joins copies of a piece with the separator between them and none at the ends: "{}" three times
// gives {},{},{}. The bracket cases pass an empty separator, because commas would make siblings
// instead of nesting.
std::string repeated(std::string_view piece, std::size_t times, std::string_view separator = ",") {
    std::string text;
    text.reserve((piece.size() + separator.size()) * times);
    for (std::size_t i = 0; i < times; ++i) {
        text.append(i == 0 ? "" : separator).append(piece);
    }
    return text;
}

// Drives Database through the fixture's fake connection: a test starts a request, answers it with
// a body of its own, and then looks at the callbacks' results, the UserInfo singleton and the
// captured log.
class HostileRepliesTest : public DatabaseFixture {
protected:
    void SetUp() override {
        DatabaseFixture::SetUp();
        // Both credentials are put in the player's store, so a reply that repeats them repeats
        // live values and not just any text.
        store(DataStore::PLAYER_SECRET, kPlayerSecret);
        store(DataStore::FB_ACCESS_TOKEN_KEY, kAccessToken);
    }

    // What one lobby request came to. The callbacks fill one member or the other; with both empty,
    // neither callback ran.
    struct Outcome {
        std::optional<LobbyResult> lobby;
        std::optional<DatabaseError> error;
    };

    // Sends a lobby request and answers it at once with the given body. The callbacks write to the
    // local outcome by reference, so the drain has to run them before the function returns.
    Outcome loadLobbyAnswering(std::string body) {
        Outcome outcome;
        Database::loadLobby(
            owner, {}, [&](LobbyResult result) { outcome.lobby = std::move(result); },
            [&](const DatabaseError& error) { outcome.error = error; });
        respond(lastIndex(), std::move(body));
        drain();
        return outcome;
    }

    // Compares every logged line with every secret, whichever of them the reply carried.
    void expectNoSecretLogged() const {
        for (const auto& line : log.lines()) {
            for (const auto& secret : kSecrets) {
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
            }
        }
    }

    // Passed as the owner of each request. It lives as long as the fixture object, so it outlasts
    // the requests a test makes.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
};

TEST_F(HostileRepliesTest, RefusedRepliesEndInTheirErrorAndLeaveTheModelAlone) {
    struct Case {
        const char* name;
        // A function and not a string, so a large body is built when its case runs and is gone
        // after it.
        std::function<std::string()> body;
        int error;
    };
    // The expected error tells how far a reply got. The flat list is long but shallow, so it
    // passes the depth check and parses, and fails later with GENERAL_ERROR, as does the reply
    // that has no hash. The nested ones, 100 levels and 66 counting the outer object, end in
    // JSON_PARSE_ERROR. An error code of 1e300 is clamped to the largest int.
    const std::vector<Case> cases = {
        // The depth check used to be quadratic in the list length: this took half a minute.
        {"a long flat list", [] { return R"({"floors":[)" + repeated("{}", 400'000) + R"(],"hash":"x"})"; },
         ErrorCodes::GENERAL_ERROR},
        {"deep nesting", [] { return std::string(100, '[') + std::string(100, ']'); },
         ErrorCodes::JSON_PARSE_ERROR},
        {"deep nesting in an object",
         [] { return R"({"a":)" + repeated("[", 65, "") + repeated("]", 65, "") + "}"; },
         ErrorCodes::JSON_PARSE_ERROR},
        {"a body over the size cap",
         [] {
             // The filler alone is as long as the cap, so the whole body is over it. The secret
             // stands behind the filler, where logging the tail of the body would show it.
             return R"({"echo":")" + std::string(ReplyCheck::DEFAULT_MAX_REPLY_BYTES, 'a') + kPlayerSecret +
                    R"("})";
         },
         ErrorCodes::JSON_PARSE_ERROR},
        {"a number beyond any real", [] { return std::string(R"({"credit_balance": 1e999})"); },
         ErrorCodes::JSON_PARSE_ERROR},
        {"an error reply echoing every secret",
         [] {
             // The secrets come in three ways: under telling keys, nested under harmless keys, and
             // in the middle of a sentence.
             return json{{"error", 1},
                         {"code", 1001},
                         {"message", "bad"},
                         {"s", kPlayerSecret},
                         {"oauth_token", kAccessToken},
                         {"echo", {{"salts", {"qk7vbnt", "mwz4hpqrtsa"}}, {"key", "VNT7TESTKEY"}}},
                         {"note", "signed with 0c7e91b44a2f"}}
                 .dump();
         },
         ErrorCodes::AUTH_ERROR},
        {"an error code past the integers", [] { return std::string(R"({"error": 1, "code": 1e300})"); },
         std::numeric_limits<int>::max()},
        {"a signed reply without its hash",
         [] {
             return json{{"credit_balance", 5}}.dump();
         },
         ErrorCodes::GENERAL_ERROR},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto& user = UserInfo::getInstance();
        // UserInfo is shared by all cases, so known values are set before each one; a refused
        // reply must leave exactly these.
        user.creditBalance = 1234;
        user.tier1MedalCount = 3;
        // Emptied so that a leaked line is reported under the case that wrote it.
        log.clear();

        const auto outcome = loadLobbyAnswering(testCase.body());
        ASSERT_TRUE(outcome.error);
        EXPECT_FALSE(outcome.lobby);
        EXPECT_EQ(outcome.error->errorID, testCase.error);
        EXPECT_EQ(user.creditBalance, 1234);
        EXPECT_EQ(user.tier1MedalCount, 3);
        EXPECT_FALSE(user.bundleSale);
        expectNoSecretLogged();
    }
}

TEST_F(HostileRepliesTest, AnOversizedReplyIsLoggedByItsSizeOnly) {
    settings->set("MAX_REPLY_BYTES", 100);
    const std::string body = R"({"note":")" + std::string(200, 'q') + R"("})";
    const auto outcome = loadLobbyAnswering(body);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->errorID, ErrorCodes::JSON_PARSE_ERROR);
    // The body is 9 + 200 + 2 = 211 bytes, so the log must say 211 bytes is over the limit of 100.
    EXPECT_TRUE(log.contains(std::to_string(body.size()) + " bytes is over the limit of 100"));
    EXPECT_FALSE(log.contains("qqqq"));
}

TEST_F(HostileRepliesTest, BracketsInsideTextsAreNoNesting) {
    // The text holds a backslash and a quote between its brackets and braces. A depth check that
    // took the escaped quote for the end of the text would count the 200 braces after it as
    // nesting.
    const auto outcome = loadLobbyAnswering(
        signedBody({{"note", std::string(200, '[') + "\\\"{" + std::string(200, '{')}, {"star_count", 4}}));
    ASSERT_TRUE(outcome.lobby);
    EXPECT_EQ(UserInfo::getInstance().starCount, 4);
}

TEST_F(HostileRepliesTest, NumbersAreClampedToTheirFieldsAndBadIdsSkipTheirRecord) {
    // Several ids sit just past 32 bits: 4294967301 is 2^32 + 5 and would be cut to 5, and
    // 8589934592 is 2^33 and would be cut to 0. 18446744073709551615 is 2^64 - 1, past a signed
    // 64-bit integer.
    const auto reply = json::parse(R"({
        "floors": [{"floor_number": 4294967302, "machines": [
                        {"machine_id": 4294967301, "credit_target": 9007199254740993},
                        {"machine_id": 1e308}, {"machine_id": -3}, {"machine_id": 18446744073709551615}]},
                   {"floor_number": 1e308, "machines": [{"machine_id": 7}]}],
        "tournament_results": [{"machine_id": 5, "tournament_id": 8589934592, "rank": 1e12},
                               {"machine_id": 5, "tournament_id": -1}],
        "star_count": 1e12, "tier_1_medals": -1e12, "tier_2_medals": "99999999999",
        "bonus_seconds_remaining": 7.5e9,
        "bonus_limited": {"seconds": 1e15},
        "bundle_package": {"bundle_id": "b", "expiration": 1e300, "discount": 80, "contents": {"CREDITS": 1}}})");
    const auto outcome = loadLobbyAnswering(signedBody(reply));
    ASSERT_TRUE(outcome.lobby) << outcome.error->errorID;

    // The second floor goes because of its own number, and its machine 7 goes with it although
    // that id is good.
    ASSERT_EQ(outcome.lobby->floors.size(), 1u);
    const auto& floor = outcome.lobby->floors[0];
    EXPECT_EQ(floor.floorNumber(), 4294967302);
    // Of the four machines one is left: 1e308, -3 and 2^64 - 1 are no ids. An id is never clamped,
    // since that would name another machine.
    ASSERT_EQ(floor.machines()->size(), 1u);
    EXPECT_EQ(floor.machines()->at(0).machineId, 4294967301);
    EXPECT_EQ(floor.machines()->at(0).lobbyImage, "4294967301/lobby-hd.png");
    EXPECT_TRUE(log.contains("machine skipped: its machine_id"));
    EXPECT_TRUE(log.contains("floor skipped: its floor_number"));

    ASSERT_EQ(outcome.lobby->tournamentResults.size(), 1u);
    EXPECT_EQ(outcome.lobby->tournamentResults[0].tournamentId, 8589934592);
    // A rank is a plain amount, so 1e12 is clamped and the record stays; the record with
    // tournament_id -1 is dropped.
    EXPECT_EQ(outcome.lobby->tournamentResults[0].rank, std::numeric_limits<int>::max());

    auto& user = UserInfo::getInstance();
    EXPECT_EQ(user.starCount, std::numeric_limits<int>::max());
    EXPECT_EQ(user.tier1MedalCount, std::numeric_limits<int>::min());
    // This one came as text, which is read as a number and then clamped in the same way.
    EXPECT_EQ(user.tier2MedalCount, std::numeric_limits<int>::max());
    // Countdowns beyond a century are a century.
    constexpr std::int64_t century = 100LL * 366 * 24 * 60 * 60;
    // The century is 36,600 days, or 3,162,240,000 seconds, and the reply asked for 7.5e9.
    EXPECT_EQ(user.secondsUntilNextCreditBonus(), century);
    ASSERT_TRUE(outcome.lobby->limitedBonus);
    // The limited bonus is held to the largest int instead, about 68 years of seconds. The clock
    // has not moved since the reply, so the times can be compared exactly.
    EXPECT_EQ(outcome.lobby->limitedBonus->expDate,
              clock->wallTime() + std::chrono::seconds(std::numeric_limits<int>::max()));
    ASSERT_TRUE(user.bundleSale);
    EXPECT_EQ(user.bundleSale->secondsRemaining(), century);

    // And the same far into the past.
    loadLobbyAnswering(signedBody({{"bonus_seconds_remaining", -1e10}}));
    EXPECT_EQ(user.secondsUntilNextCreditBonus(), -century);
}

TEST_F(HostileRepliesTest, MachineAndSpinIdsKeepTheirSixtyFourBits) {
    std::optional<MachineResult> machine;
    Database::loadMachineInfo(owner, 4294967301, [&](MachineResult result) { machine = std::move(result); },
                              {});
    // The id must be whole on the way out too: the request carries all its digits as text.
    EXPECT_EQ(field(lastIndex(), "machine_id"), "4294967301");
    respond(lastIndex(), signedBody({{"machine_id", 4294967301}}));
    drain();
    ASSERT_TRUE(machine);
    EXPECT_EQ(machine->machineId, 4294967301);

    std::optional<SpinResult> spin;
    Database::pullHandle(owner, 4294967301, 9, 25, "", [&](SpinResult result) { spin = std::move(result); },
                         {});
    respond(lastIndex(), signedBody({{"tournament_id", 1e300}, {"minigame", {{"id", -4}, {"type", 1}}}}));
    drain();
    advance(1.0);
    ASSERT_TRUE(spin);
    // A tournament id that cannot be used leaves 0, and the spin is still delivered, just as it is
    // without its minigame.
    EXPECT_EQ(spin->tournamentId, 0);
    EXPECT_FALSE(spin->minigame);
    EXPECT_TRUE(log.contains("spin's tournament skipped"));
    EXPECT_TRUE(log.contains("minigame skipped"));
}

TEST_F(HostileRepliesTest, NullRecordsAreNoRecords) {
    // A key that is present with null must act like a missing key: no record is made and the reply
    // is not refused.
    const auto lobby = loadLobbyAnswering(signedBody({{"daily_bonus", nullptr},
                                                      {"bonus_limited", nullptr},
                                                      {"bundle_package", nullptr},
                                                      {"level_progress", nullptr}}));
    ASSERT_TRUE(lobby.lobby);
    EXPECT_FALSE(lobby.lobby->dailyBonus);
    EXPECT_FALSE(lobby.lobby->limitedBonus);
    EXPECT_FALSE(UserInfo::getInstance().bundleSale);

    // A daily bonus without its wheel is still a daily bonus, with no minigame in it.
    const auto daily = loadLobbyAnswering(signedBody({{"daily_bonus", {{"minigame", nullptr}}}}));
    ASSERT_TRUE(daily.lobby);
    ASSERT_TRUE(daily.lobby->dailyBonus);
    // The bonus exists, but its game type stays 0 and it has no options.
    EXPECT_EQ(daily.lobby->dailyBonus->gameType, 0);
    EXPECT_FALSE(daily.lobby->dailyBonus->options);

    std::optional<SpinResult> spin;
    Database::pullHandle(owner, 3, 9, 25, "", [&](SpinResult result) { spin = std::move(result); }, {});
    respond(lastIndex(), signedBody({{"minigame", nullptr}, {"winnings", 10}}));
    drain();
    advance(1.0);
    ASSERT_TRUE(spin);
    EXPECT_FALSE(spin->minigame);
}

TEST_F(HostileRepliesTest, EchoedSecretsNeverReachTheLog) {
    // Covers key names in different case and nesting, and secrets inside a text whose key gives no
    // hint.
    const json echo = {{"s", kPlayerSecret},
                       {"player", {{"oauth_token", kAccessToken}, {"Access_Token", kAccessToken}}},
                       {"plain", "salt qk7vbnt and mwz4hpqrtsa"}};
    // The echo is placed inside the bundle record because the client logs that record.
    const auto outcome = loadLobbyAnswering(signedBody(
        {{"bundle_package", {{"bundle_id", "b"}, {"contents", {{"CREDITS", 5}}}, {"echo", echo}}}}));
    ASSERT_TRUE(outcome.lobby);
    // Shows that the bundle line was written; without it the check for secrets would pass on an
    // empty log.
    EXPECT_TRUE(log.contains("bundle for sale:"));
    expectNoSecretLogged();

    // The settings are asked at each line: one marked secret later is hidden from then on.
    settings->set("LATE_API_KEY", "late-key-9");
    loadLobbyAnswering(json{{"error", 1}, {"code", 1001}, {"echo", "late-key-9"}}.dump());
    // Again the line has to be there before the missing key proves anything.
    EXPECT_TRUE(log.contains("CONNECTION ERROR"));
    EXPECT_FALSE(log.contains("late-key-9"));
}

}  // namespace
