/*
 * Plays the lobby's loading phase against a fake network and a clock that moves only through
 * advance(). A test fills storage and the stored player, boots, answers the lobby request and then
 * the picture downloads that follow from it, and checks when the sky appears as the sign of a
 * finished layout. Request ids count from 1 in sending order, so the lobby request is 1 and the
 * first picture is 2. Most tests share the fixture's storage folder and the UserInfo singleton, so
 * what a test stores has to be in place before boot().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Lobby/LobbyHeadsUp.h"
#include "Lobby/LobbySky.h"
#include "Lobby/MachinePictureDownload.h"
#include "SlotMachine/BalanceManager.h"
#include "SlotMachine/ExperienceMeter.h"
#include "Tower/MapState.h"
#include "dialogs/DialogError.h"
#include "dialogs/DialogLoading.h"
#include "engine/controls/ProgressBar.h"
#include "engine/storage/FileSystem.h"
#include "engine/textures/DecodedImage.h"
#include "scene/states/LobbyFixture.h"

namespace {

using Paths = std::vector<std::string>;

class LobbyLoadTest : public LobbyFixture {
protected:
    // Call it before boot(), so that the picture is already in storage when the lobby reply is
    // compared with it. A failed ASSERT leaves just this helper, not the test that called it.
    void keepPicture(const std::string& path) {
        ASSERT_TRUE(engine::FileSystem::write(storage.path() / path, pictureBytes()).ok());
    }
    // The sky serves as the marker: it stays null while pictures are loading and exists once the
    // lobby has been laid out.
    bool isLaidOut() const { return lobby().sky() != nullptr; }
    // The modal layer's index of the child, or -1.
    int modalIndex(const std::shared_ptr<engine::DisplayObject>& child) const {
        // Children are drawn in index order, so a higher index means nearer to the player. The -1
        // for an absent child sorts below any real index.
        const auto layer = modalLayer();
        for (int i = 0; i < layer->numChildren(); ++i) {
            if (layer->childAt(i) == child) {
                return i;
            }
        }
        return -1;
    }
};

// Downloads follow the order of first appearance in the floors: 1 is stored, 3 comes next, then 2,
// and the second 3 is dropped. The locked floor's machine is fetched like the others.
TEST_F(LobbyLoadTest, MissingPicturesAreFetchedOnceEachAndKeptAsPngWhileStoredOnesAreNot) {
    storePlayer();
    keepPicture("1/lobby-hd.png");
    boot();
    // Machine 3 stands on two floors; machine 2 on a locked one.
    http.respondNext(
        lobbyReply({floor(1, false, {machine(1), machine(3)}), floor(2, true, {machine(2), machine(3)})}));
    advance(0.1);
    EXPECT_EQ(pictureRequests(), (Paths{"3/lobby-hd.png", "2/lobby-hd.png"}));
    const auto loading = findOnModalLayer<DialogLoading>();
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(loading->isProgressBarVisible());

    // Request 2 is machine 3's picture. Half of one picture out of two gives 0.5 / 2 = 0.25.
    http.progress(2, {50, 100});
    advance(0);
    EXPECT_FLOAT_EQ(loading->progressBar()->value(), 0.25f) << "progress covers the whole list";
    http.respond(2, pictureBytes());
    http.respond(3, pictureBytes());
    advance(0.1);
    EXPECT_FLOAT_EQ(loading->progressBar()->value(), 1.0f);
    // Decoding the stored files again proves that they are real pictures and not just bytes under
    // the right name.
    for (const std::string path : {"2/lobby-hd.png", "3/lobby-hd.png"}) {
        const engine::DecodedImage kept = engine::DecodedImage::fromFile((storage.path() / path).string());
        EXPECT_EQ(kept.width(), 4) << path;
    }
    EXPECT_FALSE(isLaidOut()) << "the lobby waits half a second after the last picture";
    // Together with the 0.1 seconds above this makes 0.55, just past the half-second wait.
    advance(0.45);
    EXPECT_TRUE(isLaidOut());
    EXPECT_EQ(findOnModalLayer<DialogLoading>(), nullptr);
}

TEST_F(LobbyLoadTest, ALobbyWhosePicturesAreAllStoredIsLaidOutAtOnce) {
    storePlayer();
    keepPicture("1/lobby-hd.png");
    boot();
    http.respondNext(lobbyReply({floor(1, false, {machine(1)})}));
    // A step of zero time delivers the reply without moving the clock, so a wait of any length
    // would show up here as a missing layout.
    advance(0);
    EXPECT_TRUE(pictureRequests().empty());
    EXPECT_TRUE(isLaidOut()) << "no progress bar and no wait";
    EXPECT_EQ(findOnModalLayer<DialogLoading>(), nullptr);
}

// Picture 1 arrives and picture 2 fails. The batch counts as a whole: the good picture is not
// stored either, which is why the retry has to ask for both.
TEST_F(LobbyLoadTest, AFailedPictureStopsTheLayoutAndItsRetryFetchesEveryPictureAgain) {
    storePlayer();
    boot();
    http.respondNext(lobbyReply({floor(1, false, {machine(1), machine(2)})}));
    advance(0.1);
    ASSERT_EQ(pictureRequests().size(), 2u);
    http.respond(2, pictureBytes());
    http.fail(3, {0, "connection reset"});
    advance(0.1);
    const auto error = findOnModalLayer<DialogError>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->errorCode(), 9001);
    const auto loading = findOnModalLayer<DialogLoading>();
    ASSERT_NE(loading, nullptr) << "the loading dialog stays under the error";
    EXPECT_GT(modalIndex(error), modalIndex(loading));
    // Two seconds are well beyond the half-second wait, so a layout that was merely delayed would
    // be caught.
    advance(2.0);
    EXPECT_FALSE(isLaidOut());
    EXPECT_FALSE(engine::FileSystem::exists(storage.path() / "1/lobby-hd.png")) << "nothing is written";

    press(error->button());
    advance(0.1);
    EXPECT_EQ(pictureRequests(),
              (Paths{"1/lobby-hd.png", "2/lobby-hd.png", "1/lobby-hd.png", "2/lobby-hd.png"}));
    // Ids 4 and 5 directly follow the failed batch's 2 and 3: this retry repeats the downloads
    // without sending the lobby request again.
    http.respond(4, pictureBytes());
    http.respond(5, pictureBytes());
    advance(0.6);
    EXPECT_TRUE(isLaidOut());
}

// A stored 0 stands for no record and is replaced by the highest unlocked floor, 3 here because
// floor 4 is locked. A stored 2 stays 2 although floor 3 is open.
TEST_F(LobbyLoadTest, ADeviceWithoutATopFloorRecordsTheHighestUnlockedOne) {
    struct Case {
        std::int64_t storedTopFloor;
        std::int64_t expected;
    };
    for (const Case& c : {Case{0, 3}, Case{2, 2}}) {
        SCOPED_TRACE(c.storedTopFloor);
        storePlayer();
        UserInfo::getInstance().setTopFloorReached(c.storedTopFloor);
        boot();
        // Floors without machines need no pictures, so the zero step below is enough to finish the
        // load.
        http.respondNext(
            lobbyReply({floor(1, false, {}), floor(2, false, {}), floor(3, false, {}), floor(4, true, {})}));
        advance(0);
        EXPECT_EQ(UserInfo::getInstance().topFloorReached(), c.expected);
        // Each row needs a game of its own, since the top floor is settled while a lobby loads.
        restartGame();
    }
}

// A retry builds everything anew; what the failed attempt built must not linger beside it.
TEST_F(LobbyLoadTest, ARetriedLoadLeavesNothingOfTheFailedAttemptBehind) {
    storePlayer();
    boot();
    // Weak pointers watch the old objects without keeping them alive; a shared pointer here would
    // make the expiry checks below fail by itself.
    const std::weak_ptr<engine::Sprite> oldContent = lobby().headsUp()->contentLayer();
    const std::weak_ptr<engine::Sprite> oldTower = lobby().towerLayer();
    // The bar and the meter listen to the bus and tick: they must be gone, not merely hidden.
    const std::weak_ptr<BalanceManager> oldBar = lobby().headsUp()->balanceManager();
    const std::weak_ptr<ExperienceMeter> oldMeter = lobby().headsUp()->experienceMeter();
    http.failNext({0, "connection refused"});
    advance(0.1);
    press(findOnModalLayer<DialogError>()->button());
    advance(0.1);
    // In this case the lobby request itself failed, so the retry sends it again and this answers
    // the second one.
    http.respondNext(lobbyReply({}));
    advance(0.1);

    // For plain display layers being detached is enough, as something may still hold them for a
    // while. The bar and the meter below must really be destroyed.
    EXPECT_TRUE(oldContent.expired() || !oldContent.lock()->parent());
    EXPECT_TRUE(oldTower.expired() || !oldTower.lock()->parent());
    EXPECT_TRUE(oldBar.expired());
    EXPECT_TRUE(oldMeter.expired());
    EXPECT_NE(lobby().headsUp()->balanceManager(), nullptr);
    EXPECT_EQ(lobby().numChildren(), 5)
        << "sky, mountains, clouds, tower layer, heads-up layer, nothing more";
}

TEST_F(LobbyLoadTest, TheHeadsUpButtonsFollowThePlayer) {
    struct Case {
        const char* who;
        std::optional<std::string> playerId;
        std::optional<std::string> facebookUserId;
        bool wins, facebookLogin, admin;
    };
    // Wins depends on having a player id and the admin button on the Facebook id alone, as the
    // last row shows. The login button needs a player whose Facebook id is "0"; a new player
    // without any id does not get it.
    for (const Case& c :
         {Case{"a new player", std::nullopt, std::nullopt, false, false, false},
          Case{"a guest", "42", "0", true, true, false},
          Case{"a social player", "42", "10000000000000007", true, false, false},
          Case{"a developer", "42", "10000000000000002", true, false, true},
          Case{"a developer without an account", std::nullopt, "10000000000000002", false, false, true}}) {
        SCOPED_TRACE(c.who);
        DataStore::write(true, DataStore::INITIALIZER);
        // An absent id is written as null instead of being skipped, so a row does not depend on
        // what the row before it stored. The writes come before the reset and the boot, which
        // start from these values.
        DataStore::write(c.playerId ? engine::LocalValue(*c.playerId) : nullptr, DataStore::PLAYER_ID);
        DataStore::write(c.facebookUserId ? engine::LocalValue(*c.facebookUserId) : nullptr,
                         DataStore::FACEBOOK_USER_ID);
        UserInfo::resetForTests();
        boot();
        // A social player's mailbox read waits at the network too.
        http.respondTo("api/LOAD_LOBBY", lobbyReply({}));
        advance(0);
        const LobbyHeadsUp& hud = *lobby().headsUp();
        EXPECT_EQ(hud.tournamentResultsButton() != nullptr, c.wins);
        EXPECT_EQ(hud.facebookLoginButton() != nullptr, c.facebookLogin);
        EXPECT_EQ(hud.adminButton() != nullptr, c.admin);
        restartGame();
    }
}

// At 500 with twice the smallest scale the clouds land at 160 + 100 = 260 and the mountains at 300
// - 120 + 160 = 340, so the two layers move at different rates.
TEST_F(LobbyLoadTest, TheSkyFollowsTheMapOnlyWhenTheMapMoves) {
    storePlayer();
    boot();
    http.respondNext(lobbyReply({}));
    advance(0);
    const auto clouds = lobby().sky()->cloudLayer();
    const auto mountains = lobby().sky()->mountainLayer();
    lobby().onMapViewPortChanged(10, 500, 2 * MapState::SCALE_MIN);
    EXPECT_FLOAT_EQ(clouds->scaleX(), 1.5f);
    EXPECT_FLOAT_EQ(clouds->y(), 160.0f + 0.2f * 500);
    EXPECT_FLOAT_EQ(mountains->scaleX(), 1.2f);
    EXPECT_FLOAT_EQ(mountains->y(), 0.6f * 500 - 100 * 1.2f + 160);

    // The position is the same as in the first call and just the scale differs, so the clouds must
    // keep their 1.5.
    lobby().onMapViewPortChanged(10, 500, 3 * MapState::SCALE_MIN);
    EXPECT_FLOAT_EQ(clouds->scaleX(), 1.5f) << "a change of scale alone does not count";
}

// Needs no lobby: missingPictures() works on the floor list alone. The escaping path is left out
// while its neighbour on the same floor is still listed, and a machine with no picture path set
// gets its id as the folder.
TEST(MachinePictureDownloadTest, APicturePathThatWouldLeaveTheStorageFolderIsNeverFetched) {
    game_testing::GameTestWorld world;
    MachineInfo escaping(5, 0, 0, 0, 0, false, false, false);
    escaping.lobbyImage = "../../5/lobby-hd.png";
    MachineInfo plain(6, 0, 0, 0, 0, false, false, false);
    const std::vector<FloorInfo> floors = {FloorInfo(1, std::vector{escaping, plain}, false, 0)};
    EXPECT_EQ(MachinePictureDownload::missingPictures(floors), (Paths{"6/lobby-hd.png"}));
}

}  // namespace
