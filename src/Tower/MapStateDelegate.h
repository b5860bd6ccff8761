#pragma once

#include <functional>
#include <memory>

#include "Tower/MachineInfo.h"

namespace engine {
class Sprite;
}  // namespace engine

// What the owner of the tower map answers. The owner (the lobby) holds it; the map holds it
// weakly, so a map whose owner is gone calls nothing. An empty member is skipped.
struct MapStateDelegate {
    virtual ~MapStateDelegate() = default;

    // Once, when every machine picture is settled and the tower is shown.
    std::function<void()> towerReady;
    // Once from the constructor, then on every move: the map origin's place on screen and the
    // scale. The owner moves its sky to match and, when the place changed, runs the map's
    // `updateFloorVisibility`.
    std::function<void(float mapX, float mapY, float scale)> onMapViewPortChanged;
    // Each time the touch lock changes.
    std::function<void()> onTouchLockedChanged;
    // A machine was tapped: its record and its picture layer, which now belongs to the owner.
    std::function<void(const MachineInfo& machine, std::shared_ptr<engine::Sprite> picture)> roomSelected;
};
