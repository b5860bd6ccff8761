/*
 * Checks how Game swaps its states and how the real state table maps numbers to states. The first
 * fixture's factory builds recording states that write their life into a shared journal, so a test
 * compares one list to prove both what happened and in which order. Weak pointers beside the
 * journal show whether an old state was really freed. The table test then builds the real states,
 * first for an ordinary player, then for a developer, then with the tools switched off.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game.h"
#include "GameConstants.h"
#include "UserInfo.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "interfaces/IState.h"
#include "states/AdminState.h"
#include "states/CheckMachineState.h"
#include "states/FontTestState.h"
#include "states/GameStateTable.h"
#include "states/LobbyState.h"
#include "states/PlayState.h"
#include "support/GameTest.h"

namespace {

// A state that writes down what happens to it.
class RecordingState : public engine::Sprite, public IState {
public:
    // The journal is held by reference and belongs to the fixture, so entries from successive
    // states land in one list in the order they happen.
    RecordingState(int number, std::vector<std::string>& journal) : number_(number), journal_(journal) {
        journal_.push_back("build " + std::to_string(number));
    }
    void update() override { journal_.push_back("update " + std::to_string(number_)); }
    void destroy() override {
        // The parent is read before Sprite::destroy() runs, so the entry tells whether the state
        // was still attached when the game destroyed it.
        journal_.push_back(std::string("destroy ") + std::to_string(number_) +
                           (parent() ? " on screen" : " off"));
        engine::Sprite::destroy();
    }

private:
    int number_;
    std::vector<std::string>& journal_;
};

struct GameStatesFixture : GameTest {
    GameStatesFixture() : GameTest({.stageWidth = 568}) {
        stage->addChild(game);
        game->setStateFactory([this](int state, Game&) -> std::shared_ptr<IState> {
            // Other numbers give null, which is how the tests reach the game's handling of a state
            // that cannot be built.
            if (state != Game::LOBBY_STATE && state != Game::PLAY_STATE) {
                return nullptr;
            }
            auto built = std::make_shared<RecordingState>(state, journal);
            states.push_back(built);
            return built;
        });
    }

    std::shared_ptr<Game> game = Game::create();
    std::vector<std::string> journal;
    // Weak, so that this list does not itself keep a replaced state alive and expired() can tell
    // the truth.
    std::vector<std::weak_ptr<RecordingState>> states;
};

TEST_F(GameStatesFixture, ReenteringBuildsAFreshStateAfterTheOldOneWasDestroyedOnceOnScreen) {
    game->changeState(Game::LOBBY_STATE);
    game->update();
    // The same number again must not be taken as nothing to do: the running state is destroyed and
    // a second one built.
    game->changeState(Game::LOBBY_STATE);
    game->update();
    // Its destroy runs once, while it is still shown; taking it off the screen does not run it again.
    EXPECT_EQ(journal, (std::vector<std::string>{"build 1", "update 1", "destroy 1 on screen", "build 1",
                                                 "update 1"}));
    EXPECT_TRUE(states[0].expired()) << "the old lobby is gone";
    EXPECT_EQ(game->currentStateNumber(), Game::LOBBY_STATE);
    EXPECT_EQ(game->childAt(0).get(), states[1].lock().get()) << "states go beneath everything else";
}

TEST_F(GameStatesFixture, AnUnknownNumberLeavesNoStateAndTheFrameLoopCallsNothing) {
    game->changeState(Game::PLAY_STATE);
    // The old state goes even though no new one can take its place, so the journal ends with its
    // destroy and the update below adds no entry.
    game->changeState(42);
    EXPECT_EQ(game->currentState(), nullptr);
    EXPECT_FALSE(game->currentStateNumber().has_value());
    game->update();
    EXPECT_EQ(journal, (std::vector<std::string>{"build 0", "destroy 0 on screen"}));
    EXPECT_EQ(game->numChildren(), 0);
}

TEST_F(GameStatesFixture, TheGameGoingDestroysItsStateOnce) {
    game->changeState(Game::PLAY_STATE);
    // Nobody calls changeState here; the destroy entry comes from the game's own removal.
    game->removeFromParent(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"build 0", "destroy 0 on screen"}));
    EXPECT_TRUE(states[0].expired());
}

TEST_F(GameStatesFixture, ModalItemsAndCurtainCallsWaitForTheSetUp) {
    // Before the set-up there is no modal layer and no curtain: nothing happens, nothing breaks.
    game->addItemToModalLayer(engine::Quad::create(10, 10));
    game->moveCloudsIn(0, 0);
    game->moveCloudsOut();
    game->setLogoVisibility(true);
    EXPECT_EQ(game->modalLayer(), nullptr);
    EXPECT_EQ(game->numChildren(), 0);
}

struct GameStateTableTest : GameTest {};

TEST_F(GameStateTableTest, EachNumberBuildsItsStateAndThePlayStateGetsTheMachine) {
    const Game::StateTable table = GameStateTable::table();
    const auto game = Game::create(table);
    // Asks the table directly, without changeState(), so the game does not enter these states and
    // each is dropped once its type has been checked.
    const auto built = [&](int number) { return table.build(number, *game); };
    EXPECT_NE(std::dynamic_pointer_cast<PlayState>(built(Game::PLAY_STATE)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<LobbyState>(built(Game::LOBBY_STATE)), nullptr);
    EXPECT_EQ(built(42), nullptr);
    // The lobby's button is not the only way in: without the developer list the developer screens
    // give the lobby instead, and say so.
    for (const int number : {Game::ADMIN_STATE, Game::ADMIN_CHECK_MACHINE_STATE, Game::FONT_TEST_STATE}) {
        EXPECT_NE(std::dynamic_pointer_cast<LobbyState>(built(number)), nullptr) << number;
    }
    EXPECT_TRUE(log.contains("state 111 is for developers only"));
    // One id from the developers' list is enough to open the three developer screens that gave the
    // lobby just above.
    UserInfo::getInstance().setFacebookUserId(GameConstants::DEVELOPERS().front());
    EXPECT_NE(std::dynamic_pointer_cast<AdminState>(built(Game::ADMIN_STATE)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<CheckMachineState>(built(Game::ADMIN_CHECK_MACHINE_STATE)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<FontTestState>(built(Game::FONT_TEST_STATE)), nullptr);
    // A release build leaves the tools off, whoever the player is.
    settings->set("DEVELOPER_TOOLS", false);
    EXPECT_NE(std::dynamic_pointer_cast<LobbyState>(built(Game::ADMIN_STATE)), nullptr);

    const auto picture = engine::Quad::create(10, 10);
    // Goes through the game this time: the machine has to travel from this call into the PlayState
    // the table builds, where id 7 is read back.
    game->changeStateToSlotMachine(MachineInfo(7, 1, 0, 0, 0, false, false, false), picture);
    const auto* play = dynamic_cast<PlayState*>(game->currentState());
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->machineInfo().has_value());
    EXPECT_EQ(play->machineInfo()->machineId, 7);
    game->destroy();
}

}  // namespace
