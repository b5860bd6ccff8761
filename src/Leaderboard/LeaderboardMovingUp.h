#pragma once

#include <memory>
#include <string>

namespace engine {
class Sprite;
}  // namespace engine

// The player's row moving up: a burst of falling stars and an encouragement text, both drawn in
// layers beneath the row's background so they show as they drop out below it. Everything it adds
// removes itself on its own schedule and is bound to its layer: a row destroyed first takes all
// of it along, stars still waiting for their delay included.
class LeaderboardMovingUp {
public:
    LeaderboardMovingUp() = delete;

    static constexpr int kStarCount = 25;
    static constexpr float kStarY = 12.0f;
    static constexpr float kStarMargin = 20.0f;
    static constexpr double kStarFallSeconds = 1.0;
    static constexpr double kStarFadeAfter = 0.5;
    static constexpr double kStarFadeSeconds = 0.5;
    static constexpr double kStarLife = 2.0;
    static constexpr float kTextY = 20.0f;
    static constexpr float kTextDrop = 22.0f;
    static constexpr double kTextDropSeconds = 2.0;
    static constexpr double kTextFadeAfter = 4.0 / 3.0;
    static constexpr double kTextFadeSeconds = 0.25;

    // `middle` is the background's middle, `width` its width, in the layers' coordinates.
    static void dropStars(const std::shared_ptr<engine::Sprite>& starLayer, float middle, float width);
    static void showEncouragement(const std::shared_ptr<engine::Sprite>& encouragementLayer, float middle,
                                  const std::string& text);
};
