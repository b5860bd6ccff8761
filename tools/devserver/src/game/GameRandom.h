#pragma once

#include <algorithm>
#include <cstdint>
#include <random>

namespace devserver {

// The game's one seeded source of chance: the same seed and the same requests give the same game.
class GameRandom {
public:
    explicit GameRandom(std::uint64_t seed) : engine_(seed) {}

    // A whole number from 0 to count - 1.
    std::int64_t below(std::int64_t count) {
        return std::uniform_int_distribution<std::int64_t>(0, count - 1)(engine_);
    }
    // A whole number from low to high, both included.
    std::int64_t between(std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(engine_);
    }
    bool chance(double probability) { return std::bernoulli_distribution(probability)(engine_); }

    template <typename Container>
    void shuffle(Container& items) {
        std::shuffle(items.begin(), items.end(), engine_);
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace devserver
