#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {
class Sprite;
}

// The picture of a reward wherever a prize, a bonus or a bundle line is shown: a pile of coins
// for credits, the powerup badge for anything else. Every call builds a fresh picture that the
// caller owns.
class RewardImage {
public:
    RewardImage() = delete;

    // Five coins with the amount on top for "CREDITS", the powerup badge for any other type;
    // centred on its origin. `justification` is "left", "center" or "right".
    static std::shared_ptr<engine::Sprite> getRewardImage(std::string_view rewardType,
                                                          std::int64_t creditAmount = 0,
                                                          std::string_view justification = "center");
};
