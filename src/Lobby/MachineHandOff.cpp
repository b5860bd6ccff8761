/*
 * Moves a picture from the tower's display tree to the modal layer and runs its flight beside a
 * separate timer for the state change. The timer ends 0.3 s after the flight, so the picture has
 * landed by then.
 */
#include "Lobby/MachineHandOff.h"

#include "Game.h"
#include "GameDisplayHelpers.h"
#include "Tower/MachineInfo.h"
#include "Tower/MapState.h"
#include "common/GameServices.h"
#include "engine/display/DisplayObjectContainer.h"

void MachineHandOff::start(Game& game, MapState& map, const MachineInfo& machine,
                           const std::shared_ptr<engine::DisplayObject>& picture,
                           const engine::OwnerToken& lobby) {
    // Position and scale must be read before the removal, which cuts the picture off from its
    // ancestors. A picture at 0.5 under a parent at 0.8 shows at 0.4.
    const engine::Point place = picture->parent()->localToGlobal({picture->x(), picture->y()});
    float scale = picture->scaleX();
    for (const engine::DisplayObject* ancestor = picture->parent(); ancestor; ancestor = ancestor->parent()) {
        scale *= ancestor->scaleX();
    }
    picture->removeFromParent(false);
    picture->setPosition(place.x, place.y);
    picture->setScale(scale);
    map.zoomTowerToSky();
    game.moveCloudsIn(0.5, 1.5);
    game.addItemToModalLayer(picture);
    flyToCentre(picture);
    GameServices::juggler().delayedCall(lobby, kEnterPlaySeconds, [&game, machine, picture] {
        game.changeStateToSlotMachine(machine, picture);
    });
}

// The picture's origin is the middle of its bottom edge: at scale 1 its middle lands on the
// screen's centre.
void MachineHandOff::flyToCentre(const std::shared_ptr<engine::DisplayObject>& picture) {
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    // Measured in the picture's own space, so its current scale does not count. On a screen 800
    // high, a picture 200 high ends at y 500 with its middle at 400.
    const float heightAtScaleOne = picture->getBounds(picture.get()).height;
    auto& juggler = GameServices::juggler();
    juggler.tween(picture, kFlightSeconds, engine::Ease::quadInOut).xTo(screen.width / 2.0f);
    juggler.tween(picture, kFlightSeconds, engine::Ease::sineInOut)
        .scaleTo(1.0f)
        .yTo(screen.height / 2.0f + heightAtScaleOne / 2.0f);
}
