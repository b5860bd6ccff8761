#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/display/Sprite.h"

namespace engine {
class Image;
}  // namespace engine

// One slice of the bonus wheel: the option's reward on a tinted "wheel_piece". Its origin is the
// wheel's centre and the slice points straight up from it, so the wheel turns it into place. The
// wheel owns its slices; the daily bonus dialog also builds bare ones to carry a reward.
class WheelPiece : public engine::Sprite {
public:
    static constexpr std::uint32_t kCreditsColor = 0xF7E47F;
    static constexpr std::uint32_t kWhammyColor = 0x343434;
    static constexpr std::uint32_t kTopPrizeColor = 0xF8E81C;
    static constexpr float kRewardScale = 0.7f;
    static constexpr float kRewardInset = 25.0f;

    WheelPiece(std::string rewardType, std::int64_t rewardValue);
    static std::shared_ptr<WheelPiece> create(std::string rewardType, std::int64_t rewardValue);

    // The slice's colour by its reward (white, no tint, for a type the wheel does not know).
    static std::uint32_t colorFor(const std::string& rewardType, std::int64_t rewardValue);

    void applyCustomBgColor(std::uint32_t color);

    const std::string& rewardType() const { return rewardType_; }
    std::int64_t rewardValue() const { return rewardValue_; }
    std::uint32_t bgColor() const;

    void destroy() override;

private:
    void addReward(float outerEdge);
    void addRadialText(const std::string& text, float width, float endInside, float outerEdge);

    std::string rewardType_;
    std::int64_t rewardValue_;
    std::shared_ptr<engine::Image> slice_;
};
