// A whole session through the HTTP API, as the game plays it, with the balance followed throughout.
#include <algorithm>

#include "DevServerHarness.h"

namespace devserver::testing {
namespace {

// The local `balance` is this test's own ledger: it starts from the server's first figure, and
// every payment or cost after that is added by hand and compared with the next reply. A wrong step
// therefore shows up in the reply where it happens. The steps build on each other, so their order
// matters. ASSERT is used where later lines could not go on without the value, and EXPECT where
// they could.
TEST(GameSession, NewPlayerSpinsWinsPlaysAMinigameCollectsABonusAndATournamentPrize) {
    // The client is built from the server, so the server has to be declared first; it is then also
    // destroyed last. Each test starts a server of its own, which keeps players, offers and clock
    // changes from leaking between tests.
    RunningServer server;
    GameClient client(server);

    const auto firstLobby = client.call("LOAD_LOBBY_NEW_PLAYER");
    ASSERT_EQ(errorCode(firstLobby), 0) << firstLobby.dump();
    ASSERT_GE(firstLobby["floors"].size(), 6u);
    EXPECT_FALSE(firstLobby["floors"][0]["locked"].get<bool>());
    EXPECT_TRUE(firstLobby["floors"][1]["locked"].get<bool>());
    std::int64_t balance = firstLobby["credit_balance"];

    client.createGuest("Tess Tester");
    // The second name differs from the guest's only in its letter case, so code 1008 shows that
    // names are compared without regard to case.
    EXPECT_EQ(client.call("CREATE_PLAYER", {{"name", "tess tester"}, {"oauth_token", "GUEST"}})["code"],
              1008);

    const auto lobby = client.call("LOAD_LOBBY");
    ASSERT_EQ(errorCode(lobby), 0) << lobby.dump();
    // The figure shown before the player existed must be the one the new account really starts
    // with.
    EXPECT_EQ(lobby["credit_balance"], balance);
    EXPECT_EQ(lobby["daily_bonus"]["minigame"]["type"], 3);
    // This is a reference into `lobby`, which has to stay alive while the slices are read.
    const auto& slices = lobby["daily_bonus"]["minigame"]["options"];
    ASSERT_EQ(slices.size(), 12u);
    EXPECT_TRUE(std::any_of(slices.begin(), slices.end(), [](const auto& o) { return o["amount"] == 0; }))
        << "a whammy";
    EXPECT_TRUE(std::any_of(slices.begin(), slices.end(), [](const auto& o) {
        return o["type"] != "CREDITS";
    })) << "a powerup";
    EXPECT_GT(lobby["bonus_limited"]["seconds"].get<int>(), 0);
    EXPECT_EQ(lobby["bundle_package"]["discount"], 40);

    const auto machine = client.call("LOAD_MACHINE", {{"machine_id", "1"}});
    ASSERT_EQ(errorCode(machine), 0) << machine.dump();
    // Kept for the rest of the test: the result, the prize claim and the check that a new
    // tournament has begun all compare against this id.
    const std::int64_t tournamentId = machine["tournament_id"];
    EXPECT_GT(tournamentId, 0);
    EXPECT_EQ(machine["machine_info"]["machine_items"].size(), 9u);
    EXPECT_EQ(machine["objectives"]["prize_order"].size(), 20u);
    EXPECT_EQ(machine["tiers"]["tier_1"], 0.05);
    const auto bets = machine["bets_allowed"];

    // Spin at the lowest bet on all lines until a win and a minigame offer have both come.
    nlohmann::json offer;
    // The win and the offer may come from different spins, so each is remembered on its own. The
    // limit of 2000 turns a server that gives neither into a failed assertion below the loop
    // instead of an endless run.
    bool won = false;
    for (int spin = 0; spin < 2000 && (!won || offer.is_null()); ++spin) {
        const auto reply = client.call("PULL_HANDLE", {{"machine_id", "1"},
                                                       {"multiplier_id", "0"},
                                                       {"minigames", "[1,2,3,4]"},
                                                       {"lines", "9"},
                                                       {"bet", std::to_string(bets[0].get<int>())}});
        ASSERT_EQ(errorCode(reply), 0) << reply.dump();
        const std::int64_t winnings = reply["winnings"];
        // The reply states the winnings twice, as a total and line by line. Both must agree, so
        // nothing can be paid that no line accounts for.
        std::int64_t lineSum = 0;
        for (const auto& line : reply["winning_lines"]) {
            lineSum += line["amt"].get<std::int64_t>();
        }
        EXPECT_EQ(lineSum, winnings);
        // Nine lines each cost one bet. At a bet of 10 a spin costs 90, so one that wins 150 and
        // brings no level credits moves the balance by +60.
        balance += winnings - 9 * bets[0].get<std::int64_t>() + levelUpCredits(reply);
        ASSERT_EQ(reply["credit_balance"], balance) << reply.dump();
        EXPECT_EQ(reply["wheels"].size(), 9u);
        won = won || winnings > 0;
        // Only the first offer is kept, though later spins may bring others. The `contains` test
        // must come first, because indexing a const nlohmann object by an absent key is undefined.
        if (reply.contains("minigame") && offer.is_null()) {
            offer = reply["minigame"];
        }
    }
    ASSERT_TRUE(won);
    ASSERT_FALSE(offer.is_null());

    // Win the offer's first credits option, as a chest pick or a wheel slice would.
    nlohmann::json rewards = {{"CREDITS", 0},
                              {"MULTIPLIER_X2", 0},
                              {"MULTIPLIER_X3", 0},
                              {"MULTIPLIER_X4", 0},
                              {"MULTIPLIER_X5", 0}};
    // The loop stops at the first match so that the tally holds a single prize. Were there no
    // credits option, the amount would stay 0 and the balance would be expected not to move.
    for (const auto& option : offer["options"]) {
        if (option["type"] == "CREDITS") {
            rewards["CREDITS"] = option["amount"];
            break;
        }
    }
    // The tally travels as JSON text inside one form field. The fields are kept in a variable so
    // that the retry below sends exactly the same submission.
    const engine::FormFields submission = {{"minigame_id", std::to_string(offer["id"].get<std::int64_t>())},
                                           {"machine_id", "1"},
                                           {"rewards", rewards.dump()}};
    const auto result = client.call("SUBMIT_MINIGAME_RESULTS", submission);
    ASSERT_EQ(errorCode(result), 0) << result.dump();
    // The tally names the option's plain amount and the server applies the offer's multiplier: an
    // option of 300 with a multiplier of 2 pays 600. Sending the multiplied figure would no longer
    // match the option.
    balance += rewards["CREDITS"].get<std::int64_t>() * offer["multiplier"].get<std::int64_t>();
    EXPECT_EQ(result["credit_balance"], balance);
    // A retry of the same submission (its reply lost) is answered again but pays nothing more.
    EXPECT_EQ(client.call("SUBMIT_MINIGAME_RESULTS", submission)["credit_balance"], balance);

    // Moves the server's clock instead of waiting, so that the bonus has fallen due when it is
    // asked for.
    server.control("advance-time", {{"seconds", "600"}});
    const auto bonus = client.call("COLLECT_CREDIT_BONUS");
    ASSERT_TRUE(bonus["credits_given"].get<bool>()) << bonus.dump();
    balance += bonus["credit_amount"].get<std::int64_t>();
    EXPECT_EQ(bonus["credit_balance"], balance);
    EXPECT_GT(bonus["bonus_seconds_remaining"].get<int>(), 500);
    // Asking again at once is not an error: the refusal comes as `credits_given` false, with the
    // unchanged balance still in the reply.
    const auto tooSoon = client.call("COLLECT_CREDIT_BONUS");
    EXPECT_FALSE(tooSoon["credits_given"].get<bool>());
    EXPECT_EQ(tooSoon["credit_balance"], balance);

    // A spin of nine bells on the top bet puts the player far ahead of every rival.
    server.control("next-spin", {{"wheels", "[106,106,106,106,106,106,106,106,106]"}});
    const auto bigWin = client.call(
        "PULL_HANDLE",
        {{"machine_id", "1"}, {"multiplier_id", "0"}, {"minigames", "[]"}, {"lines", "9"}, {"bet", "250"}});
    // Each of the nine lines pays 100 times the bet of 250, which makes 225000. The spin costs
    // 2250, so the ledger gains 222750 before any level credits.
    ASSERT_EQ(bigWin["winnings"], 9 * 100 * 250);
    EXPECT_EQ(bigWin["ranks"][0]["id"], client.uid);
    balance += 9 * 100 * 250 - 9 * 250 + levelUpCredits(bigWin);
    EXPECT_EQ(bigWin["credit_balance"], balance);

    // Moving on by a full tournament length ends the running one however much of its time had
    // already passed.
    server.control("advance-time", {{"seconds", std::to_string(server.options().tournamentSeconds)}});
    const auto ended = client.call(
        "PULL_HANDLE",
        {{"machine_id", "1"}, {"multiplier_id", "0"}, {"minigames", "[]"}, {"lines", "9"}, {"bet", "10"}});
    EXPECT_EQ(errorCode(ended), 1002);

    const auto lobbyAfter = client.call("LOAD_LOBBY");
    // This equality covers two things: the spin refused with 1002 took no credits, and the prize
    // is not paid until it is claimed.
    EXPECT_EQ(lobbyAfter["credit_balance"], balance);
    ASSERT_EQ(lobbyAfter["tournament_results"].size(), 1u) << lobbyAfter.dump();
    const auto result1 = lobbyAfter["tournament_results"][0];
    EXPECT_EQ(result1["tournament_id"], tournamentId);
    EXPECT_EQ(result1["rank"], 1);
    EXPECT_EQ(result1["tier"], 1);
    // A result with a prize stays unclaimed until it is collected, unlike one without a prize,
    // which a second lobby load already shows as claimed.
    EXPECT_FALSE(result1["claimed"].get<bool>());

    const auto prize =
        client.call("COLLECT_TOURNAMENT_REWARD", {{"tournament_id", std::to_string(tournamentId)}});
    ASSERT_EQ(errorCode(prize), 0) << prize.dump();
    // The amount comes from the lobby's result, so the claim has to pay exactly what was announced
    // there.
    balance += result1["reward_amount"].get<std::int64_t>();
    EXPECT_EQ(prize["credit_balance"], balance);
    EXPECT_EQ(prize["tier_1_medals"], 1);
    // The second claim is refused, but the result does not vanish: the next lobby still lists it,
    // now marked as claimed.
    EXPECT_NE(errorCode(client.call("COLLECT_TOURNAMENT_REWARD",
                                    {{"tournament_id", std::to_string(tournamentId)}})),
              0);
    EXPECT_TRUE(client.call("LOAD_LOBBY")["tournament_results"][0]["claimed"].get<bool>());

    // "Next!": a refresh without a tournament starts the machine's next one, and spins go on.
    const auto next = client.call("REFRESH_LEADERBOARD", {{"tournament_id", "0"}});
    EXPECT_NE(next["tournament_id"], tournamentId);
    // The new tournament begins with its full time, so it starts at the refresh and not at the
    // moment the last one ended.
    EXPECT_EQ(next["tournament_seconds"], server.options().tournamentSeconds);
    const auto spinAgain = client.call(
        "PULL_HANDLE",
        {{"machine_id", "1"}, {"multiplier_id", "0"}, {"minigames", "[]"}, {"lines", "1"}, {"bet", "10"}});
    EXPECT_EQ(errorCode(spinAgain), 0) << spinAgain.dump();
    EXPECT_EQ(spinAgain["tournament_id"], next["tournament_id"]);
}

TEST(GameSession, TheDailyWheelPaysOncePerDayAndCountsTheStreak) {
    RunningServer server;
    GameClient client(server);
    client.createGuest("Daisy");
    // Copied and not bound by reference, since the offer is used long after the reply it came from
    // is gone.
    const auto offer = client.call("LOAD_LOBBY")["daily_bonus"]["minigame"];
    const auto before = client.call("RELOAD_BALANCES")["credit_balance"].get<std::int64_t>();
    // The first slice's amount is sent as credits, so the test counts on that slice being a
    // credits one.
    nlohmann::json rewards = {{"CREDITS", offer["options"][0]["amount"]},
                              {"MULTIPLIER_X2", 0},
                              {"MULTIPLIER_X3", 0},
                              {"MULTIPLIER_X4", 0},
                              {"MULTIPLIER_X5", 0}};
    const auto reply =
        client.call("SUBMIT_DAILY_SPIN_RESULTS",
                    {{"minigame_id", std::to_string(offer["id"].get<int>())}, {"rewards", rewards.dump()}});
    ASSERT_EQ(errorCode(reply), 0) << reply.dump();
    // The wheel's prize, the day bonus and the friend bonus (no friends here) each once.
    const auto& figures = reply["daily_bonus"];
    EXPECT_EQ(figures["day_count"], 1);
    EXPECT_EQ(figures["coins_today"], 200);
    EXPECT_EQ(figures["coins_tomorrow"], 300);
    EXPECT_EQ(figures["friend_count"], 0);
    // On the first day the wheel's prize and the 200 of `coins_today` are paid together: a slice
    // of 500 would raise the balance by 700.
    EXPECT_EQ(reply["credit_balance"], before + rewards["CREDITS"].get<std::int64_t>() + 200);
    const auto again =
        client.call("SUBMIT_DAILY_SPIN_RESULTS",
                    {{"minigame_id", std::to_string(offer["id"].get<int>())}, {"rewards", rewards.dump()}});
    // Comparing whole replies checks more than the balance: the streak must not move either, so
    // `day_count` is still 1 after the retry.
    EXPECT_EQ(again, reply) << "a retried submission is answered alike and pays nothing more";
    EXPECT_FALSE(client.call("LOAD_LOBBY").contains("daily_bonus"));

    // 86400 seconds is one full day, so the date changes whatever hour the test runs at. The new
    // offer must have an id of its own, or a late retry of yesterday's spin could not be told from
    // today's.
    server.control("advance-time", {{"seconds", "86400"}});
    const auto tomorrow = client.call("LOAD_LOBBY");
    ASSERT_TRUE(tomorrow.contains("daily_bonus"));
    EXPECT_NE(tomorrow["daily_bonus"]["minigame"]["id"], offer["id"]);
}

TEST(GameSession, ATournamentWithoutAPrizeIsReportedOnceAndPaysNothing) {
    RunningServer server;
    GameClient client(server);
    client.createGuest("Runner Up");
    // Loading the machine is enough to enter its tournament: no spin is made here, yet the result
    // is reported afterwards.
    const auto machine = client.call("LOAD_MACHINE", {{"machine_id", "2"}});
    server.control("advance-time", {{"seconds", std::to_string(server.options().tournamentSeconds)}});
    const auto first = client.call("LOAD_LOBBY")["tournament_results"];
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]["tournament_id"], machine["tournament_id"]);
    EXPECT_EQ(first[0]["tier"], 0);
    EXPECT_EQ(first[0]["reward_amount"], 0);
    EXPECT_FALSE(first[0]["claimed"].get<bool>());
    // No claim is sent between the two loads. With nothing to collect, reporting the result once
    // is what marks it as claimed.
    EXPECT_TRUE(client.call("LOAD_LOBBY")["tournament_results"][0]["claimed"].get<bool>());
}

TEST(GameSession, TheRateRewardAndTheLimitedBonusPayOnce) {
    RunningServer server;
    GameClient client(server);
    client.createGuest("Once Only");
    std::int64_t balance = client.call("RELOAD_BALANCES")["credit_balance"];

    const auto rated = client.call("SUBMIT_RATE_REWARD");
    ASSERT_TRUE(rated["credits_given"].get<bool>());
    balance += 250;  // what the game's rating offer promises
    EXPECT_EQ(rated["credit_balance"], balance);
    // The repeat is answered with a false flag and not an error code, just as a repeated bonus is.
    EXPECT_FALSE(client.call("SUBMIT_RATE_REWARD")["credits_given"].get<bool>());

    ASSERT_TRUE(client.call("LOAD_LOBBY").contains("bonus_limited"));
    const auto limited = client.call("COLLECT_CREDIT_BONUS_LIMITED");
    ASSERT_TRUE(limited["credits_given"].get<bool>());
    balance += limited["credit_amount"].get<std::int64_t>();
    EXPECT_EQ(limited["credit_balance"], balance);
    const auto again = client.call("COLLECT_CREDIT_BONUS_LIMITED");
    EXPECT_FALSE(again["credits_given"].get<bool>());
    EXPECT_EQ(again["credit_balance"], balance);
    // Once collected, the bonus leaves the lobby altogether, so its absence is what tells the game
    // not to offer it.
    EXPECT_FALSE(client.call("LOAD_LOBBY").contains("bonus_limited"));
}

}  // namespace
}  // namespace devserver::testing
