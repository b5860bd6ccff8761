#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/Sprite.h"
#include "engine/runtime/Lifetime.h"

namespace engine {
class Image;
class TextField;
}  // namespace engine

// The level label and experience bar of the heads-up display, in play and in the lobby; the
// owner (the state) places it and tells it what to show. It keeps no rules of its own: the
// server sends the level and the progress within it, and the play state previews a spin's
// experience while the spin is pending. It takes no touches.
class ExperienceMeter : public engine::Sprite {
public:
    static constexpr double kSetterDelay = 0.1;
    static constexpr double kSetterSeconds = 0.5;

    ExperienceMeter();
    static std::shared_ptr<ExperienceMeter> create() { return std::make_shared<ExperienceMeter>(); }

    // A level and its progress: the bar empties over firstDuration, then fills to the new
    // progress over secondDuration.
    void setExperienceLevelXP(std::int64_t xp, std::int64_t range, std::int64_t newLevel,
                              double firstDuration, double secondDuration);
    // Animates the fill to the current progress after the delay.
    void adjustToNewBalance(double duration, double delay);

    std::int64_t experienceLevelXP() const { return experienceLevelXP_; }
    // The fill moves to the new progress over 0.5 s, 0.1 s from now.
    void setExperienceLevelXP(std::int64_t xp);
    std::int64_t currentLevel() const { return currentLevel_; }
    std::int64_t experienceLevelRange() const { return experienceLevelRange_; }

    // The experience within the level over its span, at most 1; a span of 0 shows a full bar.
    double progress() const;
    const std::shared_ptr<engine::TextField>& levelLabel() const { return levelLabel_; }
    const std::shared_ptr<engine::Image>& fill() const { return fill_; }

    void destroy() override;

private:
    void showLevel();
    void fillTo(double progress, double duration, double delay);

    std::int64_t currentLevel_ = 0;
    std::int64_t experienceLevelRange_ = 1;
    std::int64_t experienceLevelXP_ = 0;
    std::shared_ptr<engine::TextField> levelLabel_;
    std::shared_ptr<engine::Image> fill_;
    engine::Lifetime alive_;
};
