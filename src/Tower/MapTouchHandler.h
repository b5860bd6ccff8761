#pragma once

#include <memory>

#include "Tower/TowerGesture.h"
#include "engine/geom/Point.h"

namespace engine {
class TouchEvent;
}  // namespace engine
class MapState;
class TowerMachine;

// The tower map's answer to fingers, owned by the map while its touch is unlocked: one finger
// drags it, two pinch it about their midpoint, a quick release flings it, a release glides it
// back inside its bounds, and a tap picks the machine under the finger for the map's owner.
class MapTouchHandler {
public:
    explicit MapTouchHandler(MapState& map);

    void onTouch(engine::TouchEvent& event);

private:
    void pinch(engine::Point a, engine::Point b, engine::Point previousA, engine::Point previousB);
    void checkForSlideAnimation();
    void animateToBounds();
    void checkForLocationSelected(engine::Point inMapLayer);
    void locationSelected(const std::shared_ptr<TowerMachine>& machine);

    MapState& map_;
    TowerGesture gesture_;
};
