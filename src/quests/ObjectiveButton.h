#pragma once

#include <array>
#include <memory>

#include "common/EventSubscription.h"
#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"

struct ObjectivesOwner;
class QuillmoorEvent;

namespace engine {
class Button;
class Image;
}  // namespace engine

// The "Stars" button of the machine's heads-up display: the machine's three stars, full when
// held, and a tap that asks the owner for the objectives dialog. The play state builds it with
// the machine's layout, places it, and destroys it when the machine is left.
class ObjectiveButton : public engine::Sprite {
public:
    static constexpr float kStarScale = 0.55f;
    static constexpr double kFillSeconds = 0.8;

    explicit ObjectiveButton(std::weak_ptr<ObjectivesOwner> owner);
    static std::shared_ptr<ObjectiveButton> create(std::weak_ptr<ObjectivesOwner> owner) {
        return std::make_shared<ObjectiveButton>(std::move(owner));
    }

    // Fills every held star that is not drawn full yet, in the order 1, 2, 3. The play state calls
    // it at the end of each post-spin chain, once the server's flags are applied.
    void updateStars();
    // Star n (1 to 3) flies in full. Also what "STAR_EARNED" does.
    void animateStarEarned(int starNumber);

    bool isHighlighted(int starNumber) const;
    // The star pictures (1 to 3), for the layout and for tests.
    const std::shared_ptr<engine::Image>& star(int starNumber) const;
    const std::shared_ptr<engine::Button>& button() const { return button_; }

    void destroy() override;

private:
    void buildStars();
    void onStarEarnedEvent(const QuillmoorEvent& event);

    std::weak_ptr<ObjectivesOwner> owner_;
    std::shared_ptr<engine::Button> button_;
    std::array<std::shared_ptr<engine::Image>, 3> stars_;
    std::array<bool, 3> highlighted_{};
    EventSubscription starEarned_;
    engine::Subscription tapped_;
};
