#pragma once

#include <string>

// One powerup: its type, its id on the game server, the factor it applies to a spin's wins and the
// verb the results dialog shows for a multiplied win.
struct MultiplierDefinition {
    MultiplierDefinition(std::string multiplierString, int multiplierId, int multiplierFactor,
                         std::string actionVerb)
        : multiplierString(std::move(multiplierString)),
          actionVerb(std::move(actionVerb)),
          multiplierId(multiplierId),
          multiplierFactor(multiplierFactor) {}

    std::string multiplierString;
    std::string actionVerb;
    int multiplierId;
    int multiplierFactor;
};
