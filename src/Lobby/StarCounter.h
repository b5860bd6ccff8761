#pragma once

#include <memory>

#include "engine/display/Sprite.h"

namespace engine {
class TextField;
}  // namespace engine

// The player's star total on the lobby's heads-up display: a star, the count and "Stars". The
// lobby places it and asks it to show the count again when the total may have changed.
class StarCounter : public engine::Sprite {
public:
    StarCounter();
    static std::shared_ptr<StarCounter> create() { return std::make_shared<StarCounter>(); }

    // Shows the model's star count again.
    void updateCount();

    const std::shared_ptr<engine::TextField>& countLabel() const { return count_; }

    void destroy() override;

private:
    std::shared_ptr<engine::TextField> count_;
};
