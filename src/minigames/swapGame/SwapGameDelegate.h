#pragma once

#include <functional>

class SwapGameItem;

// What the shell game answers to its shells. The game fills it and holds it; each shell holds it
// weakly and skips an empty operation, so a shell whose game has gone calls nobody.
struct SwapGameDelegate {
    // A tap on the shell.
    std::function<void(SwapGameItem& shell)> chestClicked;
};
