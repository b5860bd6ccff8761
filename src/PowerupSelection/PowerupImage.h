#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {
class Sprite;
}

// The badge that stands for a powerup wherever one is shown: a tilted plaque in the powerup's
// colour with its factor over the word "Multiplier". Every call builds a fresh badge that the
// caller owns.
class PowerupImage {
public:
    PowerupImage() = delete;

    struct Look {
        std::string_view label;
        std::uint32_t faceColor;
    };

    // The label and face colour of an exact type name; any other text gets a blank yellow badge.
    static Look lookForPowerupType(std::string_view powerupType);
    // Centred on its origin and turned by -20 degrees about it.
    static std::shared_ptr<engine::Sprite> imageFromPowerupType(std::string_view powerupType);

    static constexpr float kTilt = -20.0f;
};
