#pragma once

#include <cstdint>
#include <optional>

#include "HeadlessScript.h"
#include "engine/geom/Point.h"

class Game;

// What the headless script's play steps read of the machine on screen, so a script spins and
// checks the balance without knowing where anything is drawn.
class HeadlessPlaySteps {
public:
    // Where a tap reaches the spin button while the machine accepts a spin; none otherwise (no
    // machine, still loading, the curtain not yet open, a spin or its presentation running, reels
    // still turning).
    static std::optional<engine::Point> spinTapPoint(const Game& game);
    // The balance the bar shows once every coin has landed and its roll-up has ended; none while
    // it is still moving or when neither a machine nor the lobby shows its bar.
    static std::optional<std::int64_t> settledBalance(const Game& game);
    // Where a tap reaches the button the builder on the lobby's tower offers; none while he
    // offers none or the curtain is not wholly open.
    static std::optional<engine::Point> builderButtonTapPoint(const Game& game);
    // Where a tap reaches the lobby's machine of that id: none until the tower shows it and takes
    // touches. A tap goes to whatever is on top at its point, so a machine under a lobby dialog
    // (the daily bonus opens a moment after the tower takes touches) gives none either, and says
    // it is covered.
    struct MachineSpot {
        std::optional<engine::Point> point;
        bool covered = false;
    };
    static MachineSpot machineSpot(const Game& game, std::int64_t machineId);

    // Where a tap reaches the target while it is on screen: the home button of an idle machine, the
    // objectives dialog's close, a chest of the chest game while none is chosen, the close of a
    // minigame's results. None otherwise.
    static std::optional<engine::Point> tapTargetPoint(const Game& game, const TapTarget& target);
    // A card or shell that will never take a tap again: its game has ended (three misses, a wrong
    // pick), so a script that plays every piece in turn goes on without it.
    static bool tapTargetGone(const Game& game, const TapTarget& target);
};
