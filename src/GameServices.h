#pragma once

#include <functional>
#include <memory>

#include "engine/runtime/Clock.h"

// The engine services that the game's model classes reach without being handed them: the clock,
// and the random source of the helpers. Start-up installs the real ones; tests install a
// ManualClock and a seeded source. What is not installed falls back to a real default.
class GameServices {
public:
    using RandomSource = std::function<double()>;  // uniform in [0, 1)

    struct Parts {
        std::shared_ptr<const engine::Clock> clock;
        RandomSource random;
    };

    static void install(Parts parts);

    static std::shared_ptr<const engine::Clock> clock();
    static double random();

private:
    static Parts& installed();
};
