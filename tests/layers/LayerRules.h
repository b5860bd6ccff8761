#pragma once

#include <string>
#include <vector>

#include "layers/IncludeGraph.h"

namespace layers {

// The directions includes may take in our tree (the engine's runtime/ below the rest of the
// engine, the engine below the game and the devserver, the game's core below its screens), and
// the one include circle of the game that is allowed (the machine context clears the sound
// player's names; the player reads the context). Each broken rule comes back as
// "file:line: what is wrong", one line per bad include.
class LayerRules {
public:
    static std::vector<std::string> check(const IncludeGraph& graph);

private:
    static std::vector<std::string> checkDirections(const IncludeGraph& graph);
    static std::vector<std::string> checkCircles(const IncludeGraph& graph);
};

}  // namespace layers
