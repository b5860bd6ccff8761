#pragma once

#include <memory>

#include "engine/runtime/Lifetime.h"

namespace engine {
class DisplayObject;
}  // namespace engine
class Game;
class MapState;
struct MachineInfo;

// The hand-off of a chosen machine to the play state: the machine's picture leaves the tower
// where the player sees it, at the size it shows, and flies to the middle of the screen at its
// own size, in front of the closing clouds, while the tower sinks; 1.8 s after the tap the play
// state takes the machine and its picture. The lobby starts it once per visit; the picture then
// belongs to the game's modal layer and, later, to the play state.
class MachineHandOff {
public:
    static constexpr double kFlightSeconds = 1.5;
    static constexpr double kEnterPlaySeconds = 1.8;

    // The play state is entered only while `lobby` lives; the picture must be on the display.
    static void start(Game& game, MapState& map, const MachineInfo& machine,
                      const std::shared_ptr<engine::DisplayObject>& picture, const engine::OwnerToken& lobby);

private:
    static void flyToCentre(const std::shared_ptr<engine::DisplayObject>& picture);
};
