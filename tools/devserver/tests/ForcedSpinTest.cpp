// The control route that decides the next spin: a grid, a level-up, a credit star or a minigame's
// type on demand, each for one spin only, and refused when it names nothing usable.
#include "DevServerHarness.h"

namespace devserver::testing {
namespace {

// One line at bet 10 on machine 1, which the tests load beforehand. The empty minigames list says
// that this client supports none, so an offer in the reply can only come from a type named through
// the control route.
nlohmann::json spin(const GameClient& client) {
    return client.call(
        "PULL_HANDLE",
        {{"machine_id", "1"}, {"multiplier_id", "0"}, {"minigames", "[]"}, {"lines", "1"}, {"bet", "10"}});
}

TEST(ForcedSpin, ExperienceAndCreditsWonApplyToTheNextSpinOnly) {
    RunningServer server;
    GameClient client(server);
    client.createGuest("Forced");
    ASSERT_EQ(errorCode(client.call("LOAD_MACHINE", {{"machine_id", "1"}})), 0);
    ASSERT_EQ(errorCode(spin(client)), 0);  // a new player's first level-up is out of the way

    // The baseline: an ordinary spin with no level-up and the s1 objective still at 0, so that
    // both changes in the next reply can be put down to the forced values.
    const auto before = spin(client);
    ASSERT_FALSE(before.contains("level_up_rewards")) << before.dump();
    ASSERT_EQ(before["objectives"]["s1"], 0);

    server.control("next-spin", {{"experience", "100000"}, {"credits_won", "1000000"}});
    const auto forced = spin(client);
    EXPECT_TRUE(forced.contains("level_up_rewards")) << forced.dump();
    // Compared with the baseline's level instead of a fixed number, so the test does not depend on
    // how much experience each level takes.
    EXPECT_GT(forced["level_progress"]["level"].get<int>(), before["level_progress"]["level"].get<int>());
    EXPECT_EQ(forced["objectives"]["s1"], 1);

    // Experience left over from the forced spin would show here as another level-up.
    const auto after = spin(client);
    EXPECT_FALSE(after.contains("level_up_rewards")) << after.dump();
}

TEST(ForcedSpin, TheMinigameSymbolOnTheMiddleRowOffersTheNamedTypeOnce) {
    RunningServer server;
    GameClient client(server);
    client.createGuest("Offered");
    ASSERT_EQ(errorCode(client.call("LOAD_MACHINE", {{"machine_id", "1"}})), 0);
    // Cells are listed reel by reel, top to bottom, so the second entry, 108, is the middle cell
    // of the first reel.
    const std::string minigameOnTheMiddleRow = "[102,108,103,104,105,102,103,104,105]";
    // Any number will do, even one the client never said it supports.
    for (const int type : {1, 7}) {
        SCOPED_TRACE(type);
        // Armed again on each pass, because the grid and the type are both gone after one spin.
        server.control("next-spin",
                       {{"wheels", minigameOnTheMiddleRow}, {"minigame_type", std::to_string(type)}});
        const auto offered = spin(client);
        // Has to stop the test here: the reply is const, and indexing a const JSON object by a key
        // it lacks is undefined.
        ASSERT_TRUE(offered.contains("minigame")) << offered.dump();
        EXPECT_EQ(offered["minigame"]["type"], type);
        EXPECT_FALSE(offered["minigame"]["options"].empty());
    }
    // Without the symbol there is nothing to offer, whatever the type.
    server.control("next-spin",
                   {{"wheels", "[102,103,104,105,102,103,104,105,102]"}, {"minigame_type", "1"}});
    // This spin uses up type 1 although it offers nothing. The next one brings the symbol back
    // without naming a type and stays without an offer.
    EXPECT_FALSE(spin(client).contains("minigame"));
    server.control("next-spin", {{"wheels", minigameOnTheMiddleRow}});
    EXPECT_FALSE(spin(client).contains("minigame"))
        << "the type held for one spin; this client supports none";
}

TEST(ForcedSpin, WithMinigamesSwitchedOffOnlyANamedTypeIsOffered) {
    RunningServer server;
    GameClient client(server);
    client.createGuest("Unoffered");
    ASSERT_EQ(errorCode(client.call("LOAD_MACHINE", {{"machine_id", "1"}})), 0);
    // Unlike spin(), this request lists types 1 to 4 as supported, so a missing offer comes from
    // the switch and not from the client.
    const auto spinSupportingAll = [&client] {
        return client.call("PULL_HANDLE", {{"machine_id", "1"},
                                           {"multiplier_id", "0"},
                                           {"minigames", "[1,2,3,4]"},
                                           {"lines", "1"},
                                           {"bet", "10"}});
    };
    const std::string minigameOnTheMiddleRow = "[102,108,103,104,105,102,103,104,105]";
    // The switch stays off over both spins below until it is set back to 1, unlike the next-spin
    // values, which are spent after one.
    server.control("minigames", {{"offered", "0"}});
    server.control("next-spin", {{"wheels", minigameOnTheMiddleRow}});
    EXPECT_FALSE(spinSupportingAll().contains("minigame"));
    server.control("next-spin", {{"wheels", minigameOnTheMiddleRow}, {"minigame_type", "2"}});
    // Naming type 2 overrides the switch for this spin. If the offer were missing, indexing the
    // temporary reply would yield null and fail the comparison.
    EXPECT_EQ(spinSupportingAll()["minigame"]["type"], 2);
    server.control("minigames", {{"offered", "1"}});
    server.control("next-spin", {{"wheels", minigameOnTheMiddleRow}});
    EXPECT_TRUE(spinSupportingAll().contains("minigame"));
}

TEST(ForcedSpin, ARequestNamingNothingUsableIsRefused) {
    RunningServer server;
    // In order: no field at all, three cells where a grid has nine, a word for a number, a
    // negative win, and a type that is not a number.
    for (const engine::FormFields& form : std::vector<engine::FormFields>{
             {},
             {{"wheels", "[1,2,3]"}},
             {{"experience", "many"}},
             {{"credits_won", "-5"}},
             {{"minigame_type", "chest"}},
         }) {
        // Posted directly because RunningServer::control fails the test on any status but 200.
        const auto reply = server.http()->Post("/control/next-spin", engine::encodeForm(form),
                                               "application/x-www-form-urlencoded");
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 400) << engine::encodeForm(form);
    }
}

}  // namespace
}  // namespace devserver::testing
