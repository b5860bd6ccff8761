#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DevServer.h"
#include "GameRun.h"
#include "ReturningPlayer.h"
#include "engine/storage/LocalObject.h"

namespace {

namespace fs = std::filesystem;

// A short tournament over a field large enough for jumps.
const std::vector<std::string> kShortTournament = {"--tournament-seconds", "400", "--rivals", "200"};
constexpr const char* kBells = "[106,106,106,106,106,106,106,106,106]";
// The notice's one button over the panel's list, on the e2e window's stage (568 wide):
// the panel at W/2 + 120, the notice 170 below it, its button 42 below the notice's middle.
constexpr const char* kNoticeButton = "tap 404 223\n";

struct Played {
    int exitCode = 0;
    std::string log;
};

// Each screenshot the script names goes into the folder; the test looks at how many colours it
// holds, and a person can keep the folder to look at the pictures.
Played play(const DevServer& server, const fs::path& folder, const std::string& script) {
    Played run;
    run.exitCode = game_run::runScript(server, folder, script);
    run.log = game_run::readFile(folder / "game.log");
    return run;
}

// The lines appear in the log in this order (others may stand between them).
void expectInOrder(const std::string& log, const std::vector<std::string>& lines) {
    std::size_t from = 0;
    for (const auto& line : lines) {
        const auto at = log.find(line, from);
        ASSERT_NE(at, std::string::npos) << "'" << line << "' after position " << from << "\n" << log;
        from = at + line.size();
    }
}

void expectPicture(const fs::path& screenshot) {
    ASSERT_TRUE(fs::exists(screenshot)) << screenshot;
    EXPECT_GT(game_run::sampledColours(screenshot), 40u) << screenshot;
}

std::string shot(const fs::path& folder, const std::string& name) {
    return "screenshot " + (folder / (name + ".png")).string() + "\n";
}

// Three spins, then no spin for 320 s: "Still Here?", and "Update" brings a refresh. Then both
// clocks pass the end: "00:00", "Tourney Over!", and "Next!" starts the next tournament afresh.
TEST(TournamentPanelTest, StillHereThenTheEndThenANewTournamentFromItsFullTime) {
    const fs::path folder = game_run::makeTemporaryFolder();
    {
        const DevServer server(folder, {}, kShortTournament);
        ReturningPlayer::create(server, folder, "Climber");
        const std::string script =
            "tap-machine 1\nwait 4\n" + shot(folder, "panel") + "spin\nspin\nspin\nwait 8\n" +
            shot(folder, "spun") + "wait 320\n" + shot(folder, "still-here") + kNoticeButton + "wait 3\n" +
            // The server's clock jumps past the end; the game's follows in the wait.
            "control advance-time seconds=400\nwait 70\n" + shot(folder, "over") + kNoticeButton +
            "wait 3\n" + shot(folder, "next") + "expect-state 0\nquit\n";
        const Played run = play(server, folder, script);
        ASSERT_EQ(run.exitCode, 0) << run.log;
        EXPECT_FALSE(game_run::reportsFault(run.log)) << run.log;
        expectInOrder(
            run.log, {"refresh asked for tournament 1", "notice shown: Still Here?",
                      "refresh asked for tournament 1", "control advance-time", "notice shown: Tourney Over!",
                      "refresh asked for tournament 0", "tournament 2 started, 400 s left"});
        EXPECT_EQ(run.log.find("notice shown: Tourney Over!"), run.log.rfind("notice shown: Tourney Over!"))
            << "the tournament ended once";
        for (const char* name : {"panel", "spun", "still-here", "over", "next"}) {
            expectPicture(folder / (std::string(name) + ".png"));
        }
    }
    fs::remove_all(folder);
}

// Late in the tournament the player, who has won nothing, stands last of the field; a forced big
// win flies into their row and takes them to the top through the simulated rows.
TEST(TournamentPanelTest, ABigWinFliesIntoThePlayersRowAndClimbsThroughTheField) {
    const fs::path folder = game_run::makeTemporaryFolder();
    {
        const DevServer server(folder, {}, kShortTournament);
        ReturningPlayer::create(server, folder, "Climber");
        const std::string script = "tap-machine 1\nwait 3\ncontrol advance-time seconds=200\nwait 7\n" +
                                   shot(folder, "last") + "control next-spin wheels=" + kBells +
                                   "\nspin\nwait 3\n" + shot(folder, "mid-flight") + "wait 1.4\n" +
                                   shot(folder, "mid-climb") + "wait 4\n" + shot(folder, "top") + "quit\n";
        const Played run = play(server, folder, script);
        ASSERT_EQ(run.exitCode, 0) << run.log;
        EXPECT_FALSE(game_run::reportsFault(run.log)) << run.log;
        expectInOrder(run.log, {"sending PULL_HANDLE", "a win of 225000 flies in",
                                "the player moved up from #201 to #1"});
        for (const char* name : {"last", "mid-flight", "mid-climb", "top"}) {
            expectPicture(folder / (std::string(name) + ".png"));
        }
    }
    fs::remove_all(folder);
}

// A level-up brings x2 stock; with x2 chosen (stored as the game stores the choice), the next win
// shows its half first, then the badge lands and the whole win flies in.
TEST(TournamentPanelTest, APowerupWinFliesInWithItsBadge) {
    const fs::path folder = game_run::makeTemporaryFolder();
    {
        const DevServer server(folder, {}, kShortTournament);
        ReturningPlayer::create(server, folder, "Climber");
        server.control("next-spin", {{"experience", "100000"}});
        const Played levelUp = play(server, folder, "tap-machine 1\nspin\nwait 6\nquit\n");
        ASSERT_EQ(levelUp.exitCode, 0) << levelUp.log;
        ASSERT_TRUE(engine::LocalObject(folder / "storage", "Vantorra")
                        .write("POWERUP_ACTIVE", std::string("MULTIPLIER_X2"))
                        .ok());
        server.control("next-spin", {{"wheels", kBells}});
        const Played run =
            play(server, folder,
                 "tap-machine 1\nspin\nwait 2.9\n" + shot(folder, "badge-landed") + "wait 3\nquit\n");
        ASSERT_EQ(run.exitCode, 0) << run.log;
        EXPECT_FALSE(game_run::reportsFault(run.log)) << run.log;
        expectInOrder(run.log, {"sending PULL_HANDLE", "flies in with the badge of MULTIPLIER_X2"});
        expectPicture(folder / "badge-landed.png");
    }
    fs::remove_all(folder);
}

}  // namespace
