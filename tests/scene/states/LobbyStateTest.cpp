#include <gtest/gtest.h>

#include <memory>

#include "Game.h"
#include "dialogs/DialogError.h"
#include "dialogs/DialogLoading.h"
#include "dialogs/DialogOutOfDate.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/ext/AdNetwork.h"
#include "engine/ext/Analytics.h"
#include "engine/text/TextField.h"
#include "states/GameStateTable.h"
#include "support/DatabaseFixture.h"
#include "support/TestTexture.h"

namespace {

// The real game root, set up without a renderer, entering the lobby against a fake server.
class LobbyStateTest : public DatabaseFixture {
protected:
    void SetUp() override {
        DatabaseFixture::SetUp();
        setStageWidth(568);
        game->setExtensions(std::make_unique<engine::FakeAdNetwork>(),
                            std::make_unique<engine::FakeAnalytics>());
        stage->addChild(game);
        setFrameHook([this](double) { game->update(); });
    }
    void TearDown() override { game->destroy(); }
    void boot() {
        game->start(TestTexture::make(480, 320), TestTexture::make(91, 20), TestTexture::make(88, 18));
        advance(0.2);
        ASSERT_EQ(game->currentStateNumber(), Game::LOBBY_STATE);
    }
    // A finger on the button, as the headless script taps.
    void press(const std::shared_ptr<engine::Button>& button) {
        const engine::Point centre = button->localToGlobal({button->width() / 4, button->height() / 4});
        tap(centre.x, centre.y);
    }

    std::shared_ptr<Game> game = Game::create(GameStateTable::table());
};

TEST_F(LobbyStateTest, ANewPlayerAsksForTheNewPlayerLobbyBehindTheClosedCurtain) {
    boot();
    ASSERT_EQ(http.requests().size(), 1u);
    EXPECT_NE(request(0).url.find("LOAD_LOBBY_NEW_PLAYER"), std::string::npos);
    EXPECT_EQ(field(0, "uid"), "");
    EXPECT_NE(findOnModalLayer<DialogLoading>(), nullptr);
    EXPECT_FLOAT_EQ(game->curtain()->leftCloud()->x(), game->curtain()->leftClosedX());
    EXPECT_TRUE(game->curtain()->logo()->visible());

    http.respondNext(signedBody({{"floors", nlohmann::json::array()}, {"credit_balance", 25000}}));
    advance(0.1);
    EXPECT_EQ(findOnModalLayer<DialogLoading>(), nullptr) << "the loading dialog goes with the reply";
    advance(1.2);
    EXPECT_FALSE(game->curtain()->leftCloud()->visible()) << "the curtain opened";
}

TEST_F(LobbyStateTest, AStoredPlayerAsksForHisLobby) {
    DataStore::write(true, DataStore::INITIALIZER);  // not a first run
    store("PLAYER_ID", "42");
    store("PLAYER_SECRET", "s3cret");
    UserInfo::resetForTests();
    boot();
    ASSERT_EQ(http.requests().size(), 1u);
    EXPECT_NE(request(0).url.find("/LOAD_LOBBY"), std::string::npos);
    EXPECT_EQ(request(0).url.find("NEW_PLAYER"), std::string::npos);
    EXPECT_EQ(field(0, "uid"), "42");
}

TEST_F(LobbyStateTest, AFailedLoadShowsTheErrorAndItsButtonAsksAgain) {
    boot();
    http.failNext(engine::HttpError{0, "connection refused"});
    advance(0.1);
    const auto dialog = findOnModalLayer<DialogError>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->errorCode(), 101);
    EXPECT_NE(findOnModalLayer<DialogLoading>(), nullptr) << "the loading dialog stays under the error";

    advance(0.5);  // opened
    press(dialog->button());
    advance(0.1);
    ASSERT_EQ(http.requests().size(), 2u) << "the retry sends the lobby request again";
    EXPECT_NE(request(1).url.find("LOAD_LOBBY_NEW_PLAYER"), std::string::npos);
}

TEST_F(LobbyStateTest, AGameTooOldForTheServerEndsOnTheOutOfDateMessageAndQuits) {
    int quits = 0;
    game->setQuitHandler([&quits] { ++quits; });
    boot();
    http.respondNext(nlohmann::json{{"error", 1}, {"code", 1013}, {"message", "upgrade"}}.dump());
    advance(0.5);
    const auto error = findOnModalLayer<DialogError>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->errorCode(), 1013);

    press(error->button());
    advance(0.5);
    EXPECT_EQ(http.requests().size(), 1u) << "asking again would meet the same refusal";
    EXPECT_EQ(findOnModalLayer<DialogLoading>(), nullptr) << "no endless loading text";
    const auto outOfDate = findOnModalLayer<DialogOutOfDate>();
    ASSERT_NE(outOfDate, nullptr);
    EXPECT_NE(outOfDate->messageField()->text().find("out of date"), std::string::npos);
    EXPECT_EQ(quits, 0);

    press(outOfDate->button());
    advance(0.1);
    EXPECT_EQ(quits, 1);
}

}  // namespace
