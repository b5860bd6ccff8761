/*
 * Keeps the current clock and random source in one static, created with real defaults on first use
 * and replaced by install. The accessors read it at each call, so a later install takes effect at
 * once.
 */
#include "GameServices.h"

#include <cmath>
#include <random>

namespace {

GameServices::RandomSource deviceRandomSource() {
    auto engine = std::make_shared<std::mt19937_64>(std::random_device{}());
    // Copies of the std::function share this engine and continue one sequence.
    return [engine] {
        // Some library versions can round up to the end of the range; it must stay open.
        const double value = std::uniform_real_distribution<double>(0.0, 1.0)(*engine);
        return value < 1.0 ? value : std::nextafter(1.0, 0.0);
    };
}

}  // namespace

GameServices::Parts& GameServices::installed() {
    static Parts parts{std::make_shared<engine::RealClock>(), deviceRandomSource()};
    return parts;
}

void GameServices::install(Parts parts) {
    auto& current = installed();
    // Each missing part gets a new default, so install({}) resets both.
    current.clock = parts.clock ? std::move(parts.clock) : std::make_shared<engine::RealClock>();
    current.random = parts.random ? std::move(parts.random) : deviceRandomSource();
}

std::shared_ptr<const engine::Clock> GameServices::clock() {
    return installed().clock;
}

double GameServices::random() {
    return installed().random();
}
