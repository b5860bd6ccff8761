/*
 * Derives a seed from a name and produces the number sequence that follows from it; equal names
 * give equal sequences.
 */
#include "Random.h"

namespace assetgen {

Random Random::fromName(std::string_view name) {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (const char c : name) {
        // The cast keeps bytes above 127 from being sign-extended, which would make the seed
        // depend on the platform's char.
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return Random(hash);
}

uint64_t Random::next() {
    // The state only moves by a fixed step and wraps at 64 bits; the lines below scramble a copy.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace assetgen
