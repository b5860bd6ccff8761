/*
 * Taps a machine on the tower and follows its picture through the flight to the screen centre
 * until the play state takes over with that machine's id. SetUp lays out a returning player's
 * lobby with two machines, so a second choice can be tried while the first is under way. The tests
 * step the clock by hand and check picture, parent and state between steps.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Lobby/MachineHandOff.h"
#include "Tower/MapState.h"
#include "Tower/TowerMachine.h"
#include "engine/storage/FileSystem.h"
#include "scene/states/LobbyFixture.h"
#include "states/PlayState.h"

namespace {

// A returning player's lobby with two machines on the tower, laid out and taking touches.
class LobbyHandOffTest : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        addTowerPictures();
        storePlayer();
        UserInfo::getInstance().setTopFloorReached(1);  // no floor to deliver
        for (const char* path : {"1/lobby-hd.png", "2/lobby-hd.png"}) {
            ASSERT_TRUE(engine::FileSystem::write(storage.path() / path, pictureBytes()).ok());
        }
        boot();
        http.respondNext(lobbyReply({floor(1, false, {machine(1), machine(2)})}));
        advance(4.0);
        ASSERT_TRUE(lobby().takesTouches());
    }
    std::shared_ptr<engine::Sprite> pictureOf(std::int64_t machineId) const {
        return lobby().towerMap()->getMachineById(machineId)->machineLayer();
    }
    // Multiplies the object's own scaleX with that of each ancestor up to the root: 0.5 inside a
    // parent at 0.8 shows at 0.4.
    static float screenScaleOf(const engine::DisplayObject& object) {
        float scale = object.scaleX();
        for (const engine::DisplayObject* ancestor = object.parent(); ancestor;
             ancestor = ancestor->parent()) {
            scale *= ancestor->scaleX();
        }
        return scale;
    }
};

TEST_F(LobbyHandOffTest, TheTappedMachineFliesFromWhereItShowsToTheCentreAndThePlayStateTakesIt) {
    const auto picture = pictureOf(1);
    // Read before the tap, since the hand-off changes the picture's parent. Its x and y are in the
    // parent's coordinates, so the parent converts them.
    const engine::Point start = picture->parent()->localToGlobal({picture->x(), picture->y()});
    const float startScale = screenScaleOf(*picture);
    ASSERT_LT(startScale, 1.0f) << "the tower is zoomed out: the picture grows on its way";
    // Bounds in the picture's own space leave out its scale, giving the height it will show at
    // scale 1.
    const float heightAtScaleOne = picture->getBounds(picture.get()).height;

    const auto centre = lobby().machineCentreOnScreen(1);
    ASSERT_TRUE(centre);
    tap(centre->x, centre->y);
    // No time passes, so the picture must already have changed parent yet still show at its
    // starting place and size, without a jump.
    advance(0);
    ASSERT_EQ(picture->parent(), game->modalLayer().get()) << "in front of the closing clouds";
    EXPECT_NEAR(picture->x(), start.x, 0.5f);
    EXPECT_NEAR(picture->y(), start.y, 0.5f);
    EXPECT_NEAR(picture->scaleX(), startScale, 0.01f);
    EXPECT_TRUE(lobby().towerMap()->touchLocked());

    advance(MachineHandOff::kFlightSeconds);
    EXPECT_FLOAT_EQ(picture->x(), 568.0f / 2.0f);
    // The stage is 568 wide, so x ends at 284; a picture 180 high would end at y 160 + 90 = 250.
    EXPECT_FLOAT_EQ(picture->y(), 160.0f + heightAtScaleOne / 2.0f);
    EXPECT_FLOAT_EQ(picture->scaleX(), 1.0f);
    advance(0.25);
    EXPECT_EQ(game->currentStateNumber(), Game::LOBBY_STATE) << "the play state waits until 1.8 s";
    advance(0.1);
    ASSERT_EQ(game->currentStateNumber(), Game::PLAY_STATE);
    const auto* play = dynamic_cast<PlayState*>(game->currentState());
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->machineId(), 1);
}

TEST_F(LobbyHandOffTest, ASecondMachineChosenDuringTheHandOffChangesNothing) {
    const auto first = lobby().machineCentreOnScreen(1);
    tap(first->x, first->y);
    advance(0.5);
    // However the report reaches the lobby (a queued touch, a script), the first choice stands.
    const auto second = pictureOf(2);
    // A hand-off moves the picture to the modal layer, so an unchanged parent shows that the
    // second choice was ignored.
    const engine::DisplayObjectContainer* secondParent = second->parent();
    lobby().roomSelected(MachineInfo(2, 0, 0, 0, 0, false, false, false), second);
    advance(0);
    EXPECT_EQ(second->parent(), secondParent);

    // Together with the 0.5 above this makes 2.0 s, past the 1.8 s switch.
    advance(1.5);
    ASSERT_EQ(game->currentStateNumber(), Game::PLAY_STATE);
    EXPECT_EQ(dynamic_cast<PlayState*>(game->currentState())->machineId(), 1);
    // Longer than a whole hand-off, so a second one merely waiting its turn would show up as
    // machine 2.
    advance(3.0);
    EXPECT_EQ(dynamic_cast<PlayState*>(game->currentState())->machineId(), 1) << "one hand-off only";
}

}  // namespace
