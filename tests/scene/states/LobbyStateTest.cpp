/*
 * Checks what the lobby asks the server for at boot and which dialogs the player sees while the
 * answer is pending, has arrived, has failed or is a refusal. Each test boots once, plays the
 * server through the fake http object and advances the clock so that replies are delivered and
 * dialogs can move. Retries are recognised by the number of recorded requests.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Lobby/LobbyHeadsUp.h"
#include "Lobby/LobbySky.h"
#include "dialogs/DialogError.h"
#include "dialogs/DialogLoading.h"
#include "dialogs/DialogOutOfDate.h"
#include "engine/display/Image.h"
#include "engine/storage/FileSystem.h"
#include "engine/text/TextField.h"
#include "engine/textures/DecodedImage.h"
#include "scene/states/LobbyFixture.h"

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class LobbyStateTest : public LobbyFixture {};

// Without storePlayer() there is no player id, so the request goes out with an empty uid.
TEST_F(LobbyStateTest, ANewPlayerAsksForTheNewPlayerLobbyBehindTheClosedCurtain) {
    boot();
    ASSERT_EQ(http.requests().size(), 1u);
    EXPECT_NE(request(0).url.find("LOAD_LOBBY_NEW_PLAYER"), std::string::npos);
    EXPECT_EQ(field(0, "uid"), "");
    EXPECT_NE(findOnModalLayer<DialogLoading>(), nullptr);
    EXPECT_FLOAT_EQ(game->curtain()->leftCloud()->x(), game->curtain()->leftClosedX());
    EXPECT_TRUE(game->curtain()->logo()->visible());

    // An empty floor list leaves no pictures to download, so the loading dialog can go as soon as
    // the reply is handled.
    http.respondNext(signedBody({{"floors", nlohmann::json::array()}, {"credit_balance", 25000}}));
    advance(0.1);
    EXPECT_EQ(findOnModalLayer<DialogLoading>(), nullptr) << "the loading dialog goes with the reply";
    advance(1.2);
    EXPECT_FALSE(game->curtain()->leftCloud()->visible()) << "the curtain opened";
}

TEST_F(LobbyStateTest, AStoredPlayerAsksForHisLobby) {
    storePlayer();
    boot();
    ASSERT_EQ(http.requests().size(), 1u);
    EXPECT_NE(request(0).url.find("/LOAD_LOBBY"), std::string::npos);
    // The new player's command begins with LOAD_LOBBY too, so the check above would accept either
    // one; this line tells them apart.
    EXPECT_EQ(request(0).url.find("NEW_PLAYER"), std::string::npos);
    EXPECT_EQ(field(0, "uid"), "42");
}

TEST_F(LobbyStateTest, AFailedLoadShowsTheErrorAndItsButtonAsksAgain) {
    boot();
    http.failNext(engine::HttpError{0, "connection refused"});
    advance(0.1);
    const auto dialog = findOnModalLayer<DialogError>();
    ASSERT_NE(dialog, nullptr);
    // A connection that fails is reported as 101, while a refusal by the server keeps the server's
    // own code, as the 1013 further down shows.
    EXPECT_EQ(dialog->errorCode(), 101);
    EXPECT_NE(findOnModalLayer<DialogLoading>(), nullptr) << "the loading dialog stays under the error";

    advance(0.5);  // opened
    press(dialog->button());
    advance(0.1);
    ASSERT_EQ(http.requests().size(), 2u) << "the retry sends the lobby request again";
    EXPECT_NE(request(1).url.find("LOAD_LOBBY_NEW_PLAYER"), std::string::npos);
}

// The refusal takes two dialogs: the error's button leads to the out-of-date message instead of a
// retry, and that message's button quits.
TEST_F(LobbyStateTest, AGameTooOldForTheServerEndsOnTheOutOfDateMessageAndQuits) {
    int quits = 0;
    // The handler counts instead of ending the process, and the exact count also catches a quit
    // that comes too early or twice.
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
