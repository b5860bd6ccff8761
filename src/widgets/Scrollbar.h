#pragma once

#include <memory>

#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"

namespace engine {
class Quad;
class ScrollContainer;
class TouchEvent;
}  // namespace engine

// A drag bar beside a scrolling container: the thumb follows the container's position, and
// dragging the thumb scrolls the container. Track and thumb are centred on the bar's origin.
class Scrollbar : public engine::Sprite {
public:
    static constexpr float kWidth = 20.0f;
    static constexpr float kTrackHeight = 100.0f;
    static constexpr float kThumbSize = 20.0f;
    static constexpr double kRevealDelay = 0.25;

    Scrollbar();
    static std::shared_ptr<Scrollbar> create() { return std::make_shared<Scrollbar>(); }

    const std::shared_ptr<engine::ScrollContainer>& scrollContainer() const { return container_; }
    // Unbinds the previous container; the track takes the new one's height.
    void setScrollContainer(std::shared_ptr<engine::ScrollContainer> container);

    const std::shared_ptr<engine::Quad>& track() const { return track_; }
    const std::shared_ptr<engine::Quad>& thumb() const { return thumb_; }

    // Unbinds and takes the thumb away.
    void destroy() override;

private:
    void onThumbTouch(engine::TouchEvent& event);
    void onScroll();
    float thumbTravel() const;

    std::shared_ptr<engine::Quad> track_;
    std::shared_ptr<engine::Quad> thumb_;
    std::shared_ptr<engine::ScrollContainer> container_;
    engine::Subscription scrolled_;
    engine::Subscription thumbTouched_;
};
