#pragma once

#include <cstdint>
#include <string_view>

namespace assetgen {

// A small seeded generator (SplitMix64) so that every run draws the same pictures and sounds on every
// machine, whatever the standard library's distributions do.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    // Seeded from a name, so each picture's scatter stays put when others are added.
    static Random fromName(std::string_view name);

    uint64_t next();
    // Uniform in [0, 1).
    float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }
    float between(float low, float high) { return low + (high - low) * unit(); }
    int below(int count) { return static_cast<int>(next() % static_cast<uint64_t>(count)); }

private:
    uint64_t state_;
};

}  // namespace assetgen
