// What the server refuses: forged signatures and secrets, rewards an offer never held, receipts
// used twice, spins it cannot allow, and developer commands from players.
#include "DevServerHarness.h"

namespace devserver::testing {
namespace {

// Asks the server each time, so the checks compare what the account really holds and not a figure
// from an earlier reply.
std::int64_t balanceOf(const GameClient& client) {
    return client.call("RELOAD_BALANCES")["credit_balance"];
}

// The limit counts letters: twenty in any script pass, however many bytes they take.
TEST(Rejection, APlayerNameIsMeasuredInLettersNotBytes) {
    RunningServer server;
    GameClient client(server);
    // The twenty ideographs take 60 bytes in UTF-8 and pass, while 21 ASCII letters take only 21
    // bytes and fail, so no limit in bytes could satisfy both rows. A name made of spaces alone is
    // refused with the same code as one that is too long.
    const struct {
        std::string name;
        int code;
    } names[] = {
        {"\u00c9l\u00e9onore \u00c5sa \u00d1o\u00ebl\u00efa", 0},  // 18 letters, 24 bytes
        {"\u5efa\u7b51\u5e2b\u5efa\u7b51\u5e2b\u5efa\u7b51\u5e2b\u5efa\u7b51\u5e2b\u5efa\u7b51\u5e2b"
         "\u5efa\u7b51\u5e2b\u5efa\u7b51",
         0},                              // 20 letters
        {"abcdefghijklmnopqrstu", 1000},  // 21
        {"   ", 1000},
    };
    for (const auto& [name, code] : names) {
        const auto reply = client.call("CREATE_PLAYER", {{"name", name}, {"oauth_token", "GUEST"}});
        EXPECT_EQ(errorCode(reply), code) << name << ": " << reply.dump();
    }
}

TEST(Rejection, ABadRequestSignatureOrAChangedFieldIsRefused) {
    RunningServer server;
    GameClient client(server);
    client.createGuest("Sigrid");

    auto fields = client.form("LOAD_LOBBY", {});
    // Relies on `form` putting the hash last. The replacement has the length and digits of a real
    // MD5, so it is refused for its value and not for its shape.
    fields.back().second = "0123456789abcdef0123456789abcdef";
    EXPECT_EQ(errorCode(client.post("LOAD_LOBBY", engine::encodeForm(fields))), 1000);

    // The form is signed with a bet of 10, and the bet is then changed without signing again. 250
    // is a bet this machine accepts, so the refusal can only come from the signature.
    auto tampered = client.form("PULL_HANDLE", {{"machine_id", "1"}, {"lines", "9"}, {"bet", "10"}});
    for (auto& [name, value] : tampered) {
        if (name == "bet") {
            value = "250";
        }
    }
    EXPECT_EQ(errorCode(client.post("PULL_HANDLE", engine::encodeForm(tampered))), 1000);

    // Signed with the right salt but posted to another command's address.
    EXPECT_EQ(errorCode(client.post("LOAD_MACHINE", engine::encodeForm(client.form("LOAD_LOBBY", {})))),
              1000);
    EXPECT_EQ(errorCode(client.call("NO_SUCH_COMMAND")), 1000);
    // An outdated `api` number has a code of its own, so a client can tell it from a bad
    // signature.
    EXPECT_EQ(errorCode(client.call("LOAD_LOBBY", {{"api", "103"}})), 1013);
    // The same client succeeds with an unaltered request, which shows that the refusals came from
    // the changes made above and did not lock the player out.
    EXPECT_EQ(errorCode(client.call("LOAD_LOBBY")), 0);
}

TEST(Rejection, AWrongSecretOrUnknownPlayerFailsAuthentication) {
    RunningServer server;
    GameClient client(server);
    client.createGuest("Sam");
    // The true secret is put back before the uid is changed, so each step has just one thing
    // wrong. All three give the same code, and the reply does not tell which part failed.
    const std::string goodSecret = client.secret;
    client.secret = "not-the-secret";
    EXPECT_EQ(errorCode(client.call("LOAD_LOBBY")), 1001);
    client.secret = goodSecret;
    client.uid = "999999";
    EXPECT_EQ(errorCode(client.call("LOAD_LOBBY")), 1001);
    // A uid that merely begins with a number must not be read as player 1.
    client.uid = "1 OR 1=1";
    EXPECT_EQ(errorCode(client.call("LOAD_LOBBY")), 1001);
}

TEST(Rejection, AForgedMinigameRewardPaysNothing) {
    RunningServer server;
    GameClient client(server);
    client.createGuest("Forge");
    ASSERT_EQ(errorCode(client.call("LOAD_MACHINE", {{"machine_id", "1"}})), 0);
    // Fixes the next grid, so that the spin is certain to bring the offer the rest of the test
    // needs.
    server.control("next-spin", {{"wheels", "[102,108,103,104,105,102,103,104,105]"}});
    const auto spin = client.call(
        "PULL_HANDLE",
        {{"machine_id", "1"}, {"multiplier_id", "0"}, {"minigames", "[1]"}, {"lines", "9"}, {"bet", "10"}});
    ASSERT_TRUE(spin.contains("minigame")) << spin.dump();
    EXPECT_EQ(spin["minigame"]["type"], 1);
    const std::string offerId = std::to_string(spin["minigame"]["id"].get<int>());
    const auto before = balanceOf(client);

    // Sends a complete tally with all five reward keys and the right machine, so that only the
    // amounts differ from one attempt to the next.
    const auto submit = [&](std::int64_t credits, std::int64_t x2) {
        const nlohmann::json rewards = {{"CREDITS", credits},
                                        {"MULTIPLIER_X2", x2},
                                        {"MULTIPLIER_X3", 0},
                                        {"MULTIPLIER_X4", 0},
                                        {"MULTIPLIER_X5", 0}};
        return client.call("SUBMIT_MINIGAME_RESULTS",
                           {{"minigame_id", offerId}, {"machine_id", "1"}, {"rewards", rewards.dump()}});
    };
    // Two options of one offer: the first will be cashed, and the second serves to build tallies
    // that must fail.
    const std::int64_t best = spin["minigame"]["options"][3]["amount"];
    const std::int64_t other = spin["minigame"]["options"][2]["amount"];
    EXPECT_EQ(errorCode(submit(1000000, 0)), 1000);
    EXPECT_EQ(errorCode(submit(best + other, 0)), 1000);  // a chest gives one prize, not two
    // An incomplete tally: it leaves out the four multiplier keys, names no machine and gives an
    // amount of its own.
    EXPECT_EQ(errorCode(client.call("SUBMIT_MINIGAME_RESULTS",
                                    {{"minigame_id", offerId}, {"rewards", R"({"CREDITS":5})"}})),
              1000);
    EXPECT_EQ(
        errorCode(client.call("SUBMIT_MINIGAME_RESULTS", {{"minigame_id", "424242"}, {"rewards", "{}"}})),
        1000);
    // The right tally from the wrong machine (or from none) is refused too.
    for (const char* machine : {"0", "2"}) {
        const nlohmann::json rewards = {{"CREDITS", best},
                                        {"MULTIPLIER_X2", 0},
                                        {"MULTIPLIER_X3", 0},
                                        {"MULTIPLIER_X4", 0},
                                        {"MULTIPLIER_X5", 0}};
        EXPECT_EQ(errorCode(client.call(
                      "SUBMIT_MINIGAME_RESULTS",
                      {{"minigame_id", offerId}, {"machine_id", machine}, {"rewards", rewards.dump()}})),
                  1000)
            << machine;
    }
    // One check after all the refusals is enough, since a payment by any of them would show here.
    // The offer must also have survived them, because the next submission still has to be paid.
    EXPECT_EQ(balanceOf(client), before);

    EXPECT_EQ(errorCode(submit(best, 0)), 0);
    // The amount is added as it stands, so this offer's multiplier has to be 1.
    EXPECT_EQ(balanceOf(client), before + best);
    // Only an identical tally counts as a retry; another one for an offer already paid is an
    // error.
    EXPECT_EQ(errorCode(submit(other, 0)), 1000);  // a second, different tally for the same offer

    // Another player cannot cash the offer.
    GameClient thief(server);
    thief.createGuest("Thief");
    EXPECT_EQ(
        errorCode(thief.call("SUBMIT_MINIGAME_RESULTS", {{"minigame_id", offerId},
                                                         {"rewards", nlohmann::json{{"CREDITS", best},
                                                                                    {"MULTIPLIER_X2", 0},
                                                                                    {"MULTIPLIER_X3", 0},
                                                                                    {"MULTIPLIER_X4", 0},
                                                                                    {"MULTIPLIER_X5", 0}}
                                                                         .dump()}})),
        1000);
}

TEST(Rejection, AReceiptPaysOnceWhicheverStoreItComesThroughAndWhoeverAsksAgain) {
    RunningServer server;
    GameClient client(server);
    client.createGuest("Buyer");
    const auto before = balanceOf(client);
    // `productId` decides what is paid and `orderId` identifies the purchase. The attempts below
    // vary one or the other to show what counts as the same order.
    const std::string receipt = R"({"productId":"com.vantorra.tower.credits.10000","orderId":"GPA.0001"})";
    const auto first = client.call("VERIFY_GOOGLE_PLAY_RECEIPT", {{"data", receipt}, {"signature", "c2ln"}});
    ASSERT_EQ(errorCode(first), 0) << first.dump();
    EXPECT_TRUE(first["success"].get<bool>());
    EXPECT_EQ(first["product_type"], "CREDITS");
    EXPECT_EQ(first["credit_balance"], before + 10000);
    // The buyer asking again (its reply was lost) hears the same verdict and pays once; the same
    // order naming another product is a replay.
    const auto again = client.call("VERIFY_GOOGLE_PLAY_RECEIPT", {{"data", receipt}, {"signature", "c2ln"}});
    ASSERT_EQ(errorCode(again), 0) << again.dump();
    EXPECT_TRUE(again["success"].get<bool>());
    EXPECT_EQ(again["product_id"], "com.vantorra.tower.credits.10000");
    EXPECT_EQ(again["credit_balance"], before + 10000);
    EXPECT_EQ(errorCode(client.call(
                  "VERIFY_GOOGLE_PLAY_RECEIPT",
                  {{"data", R"({"productId":"com.vantorra.tower.bundle.sale","orderId":"GPA.0001"})"},
                   {"signature", "c2ln"}})),
              1011);

    // The same order once more, base64-encoded and from a second account.
    GameClient other(server);
    // The encoded text shares nothing visible with the plain receipt, so orders have to be
    // compared after decoding; comparing the raw text would let this one through as new.
    other.createGuest("Other Buyer");
    const std::string encoded =
        "eyJwcm9kdWN0SWQiOiJjb20udmFudG9ycmEudG93ZXIuY3JlZGl0cy4xMDAwMCIsIm9yZGVySWQiOiJHUEEuMDAwMSJ9";
    EXPECT_EQ(errorCode(other.call("VERIFY_GOOGLE_PLAY_RECEIPT", {{"data", encoded}, {"signature", "c2ln"}})),
              1011);
    EXPECT_EQ(balanceOf(client), before + 10000);

    // This store sends its receipt in `purchase_token` and adds a user id, but the same product
    // rules apply: the product ending in `x3.5` shows up as an amount of 5 at index 1 of
    // `multipliers`.
    const auto powerups =
        client.call("VERIFY_AMAZON_STORE_RECEIPT",
                    {{"purchase_token", R"({"productId":"com.vantorra.tower.x3.5","orderId":"amzn-1"})"},
                     {"amazon_user_id", "u1"}});
    ASSERT_EQ(errorCode(powerups), 0) << powerups.dump();
    EXPECT_EQ(powerups["multipliers"][1]["amount"], 5);
    EXPECT_EQ(errorCode(client.call("VERIFY_IOS_RECEIPT",
                                    {{"receipt", R"({"productId":"com.other.game","orderId":"1"})"}})),
              1011);
    // Text that cannot be read as a receipt gets the same code as a receipt that is refused, not a
    // failure of the server.
    EXPECT_EQ(
        errorCode(client.call("VERIFY_GOOGLE_PLAY_RECEIPT", {{"data", "not a receipt"}, {"signature", "x"}})),
        1011);
    // The product and order are new here, so the empty signature is what is being refused.
    EXPECT_EQ(errorCode(client.call("VERIFY_GOOGLE_PLAY_RECEIPT",
                                    {{"data", R"({"productId":"com.vantorra.tower.x2.5","orderId":"GPA.2"})"},
                                     {"signature", ""}})),
              1011);
}

TEST(Rejection, SpinsTheMachineCannotAllow) {
    RunningServer server;
    GameClient client(server);
    client.createGuest("Spinner");
    struct Case {
        const char* machine;
        const char* lines;
        const char* bet;
        const char* multiplier;
        int code;
    };
    // The last row is an ordinary spin that must pass, and most of the others differ from it in
    // one value. Lines of 10 and 0 lie just outside the range of 1 to 9, and 7 is not among the
    // bets. Multipliers 5 and 1 are both refused but with separate codes, so the two reasons stay
    // distinct. Having the good spin last also shows that the refusals leave the player able to
    // play.
    const std::vector<Case> cases = {
        {"1", "10", "10", "0", 1000}, {"1", "0", "10", "0", 1000}, {"1", "9", "7", "0", 1000},
        {"1", "9", "10", "5", 1005},  {"1", "9", "10", "1", 1004}, {"4", "9", "20", "0", 1000},
        {"99", "9", "10", "0", 1000}, {"1", "9", "10", "0", 0},
    };
    for (const auto& c : cases) {
        const auto reply = client.call("PULL_HANDLE", {{"machine_id", c.machine},
                                                       {"lines", c.lines},
                                                       {"bet", c.bet},
                                                       {"multiplier_id", c.multiplier},
                                                       {"minigames", "[1,2,3,4]"}});
        EXPECT_EQ(errorCode(reply), c.code)
            << c.machine << " " << c.lines << " " << c.bet << " " << c.multiplier;
    }
}

TEST(Rejection, SpinningPastTheBalanceIsRefusedWithoutTakingCredits) {
    RunningServer server;
    GameClient client(server);
    client.createGuest("Broke");
    ASSERT_EQ(errorCode(client.call("LOAD_MACHINE", {{"machine_id", "1"}})), 0);
    // Starts as null, which `errorCode` has to read as 0 for the loop to begin at all.
    nlohmann::json reply;
    // Losing grids at the top bet drain the balance; the refused spin leaves it as it was.
    for (int spin = 0; spin < 20 && errorCode(reply) == 0; ++spin) {
        // Set anew before each spin, because it fixes only the one that follows; a random grid
        // could win and refill the balance.
        server.control("next-spin", {{"wheels", "[102,103,104,105,101,105,106,106,106]"}});
        reply = client.call("PULL_HANDLE", {{"machine_id", "1"},
                                            {"lines", "9"},
                                            {"bet", "250"},
                                            {"multiplier_id", "0"},
                                            {"minigames", "[]"}});
    }
    // Each spin takes 9 × 250 = 2250, so the 20 rounds can drain up to 45000 credits. If that were
    // not enough, the last reply would still carry 0 and this check would fail.
    EXPECT_EQ(errorCode(reply), 1003);
    const auto balance = balanceOf(client);
    // The two bounds together show that the refusal was due and came in time: less than the 2250
    // of one more spin is left, and the balance has not gone below zero.
    EXPECT_LT(balance, 9 * 250);
    EXPECT_GE(balance, 0);
}

TEST(Rejection, OnlyDevelopersMayCheckMachineAssets) {
    RunningServer server;
    GameClient player(server);
    player.createGuest("Plain Player");
    EXPECT_EQ(errorCode(player.call("ADMIN_CHECK_MACHINE_ASSETS", {{"machine_id", "2"}})), 1010);

    GameClient developer(server);
    // A developer is recognised by a social account listed in the server's options, so that list
    // must not be empty here. The guest above sends the same command and gets 1010.
    developer.createSocial(server.options().developers.front(), "Dev One");
    const auto assets = developer.call("ADMIN_CHECK_MACHINE_ASSETS", {{"machine_id", "2"}});
    ASSERT_EQ(errorCode(assets), 0) << assets.dump();
    EXPECT_EQ(assets["machine_id"], 2);
    // Item pictures are named with the machine's id as their folder, while the sound carries no
    // such prefix.
    EXPECT_EQ(assets["items"][0], "2/ankh.png");
    EXPECT_EQ(assets["sound_set"]["pull"], "pull.mp3");
}

}  // namespace
}  // namespace devserver::testing
