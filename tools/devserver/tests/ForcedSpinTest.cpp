// The control route that decides the next spin: a grid, a level-up or a credit star on demand,
// each for one spin only, and refused when it names nothing usable.
#include "DevServerHarness.h"

namespace devserver::testing {
namespace {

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

    const auto before = spin(client);
    ASSERT_FALSE(before.contains("level_up_rewards")) << before.dump();
    ASSERT_EQ(before["objectives"]["s1"], 0);

    server.control("next-spin", {{"experience", "100000"}, {"credits_won", "1000000"}});
    const auto forced = spin(client);
    EXPECT_TRUE(forced.contains("level_up_rewards")) << forced.dump();
    EXPECT_GT(forced["level_progress"]["level"].get<int>(), before["level_progress"]["level"].get<int>());
    EXPECT_EQ(forced["objectives"]["s1"], 1);

    const auto after = spin(client);
    EXPECT_FALSE(after.contains("level_up_rewards")) << after.dump();
}

TEST(ForcedSpin, ARequestNamingNothingUsableIsRefused) {
    RunningServer server;
    for (const engine::FormFields& form : std::vector<engine::FormFields>{
             {},
             {{"wheels", "[1,2,3]"}},
             {{"experience", "many"}},
             {{"credits_won", "-5"}},
         }) {
        const auto reply = server.http()->Post("/control/next-spin", engine::encodeForm(form),
                                               "application/x-www-form-urlencoded");
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 400) << engine::encodeForm(form);
    }
}

}  // namespace
}  // namespace devserver::testing
