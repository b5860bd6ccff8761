#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/Sprite.h"
#include "engine/runtime/Lifetime.h"

// The small dark tag that drops out of the balance bar with the amount a spin has just spent
// (its minus sign included). The bar adds it and forgets it: the tag slides down, then takes
// itself away 1.3 s after it was made.
class SpentTag : public engine::Sprite {
public:
    static constexpr double kDropSeconds = 0.4;
    static constexpr double kLifeSeconds = 1.3;
    static constexpr float kDrop = 22.0f;

    explicit SpentTag(std::int64_t amount);
    static std::shared_ptr<SpentTag> create(std::int64_t amount);

    void destroy() override;

private:
    engine::Lifetime alive_;
};
