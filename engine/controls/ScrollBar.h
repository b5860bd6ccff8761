#pragma once

#include <memory>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/Subscription.h"

namespace engine {

class DisplayObject;
class Quad;
class ScrollContainer;
class TouchEvent;

// A vertical bar beside a scroll container that is always shown: its thumb follows the
// container's position, and dragging the thumb scrolls the container. The track is as high as
// the container's view. The skins are any display objects; plain grey quads until given others.
class ScrollBar : public DisplayObjectContainer {
public:
    static constexpr std::uint32_t kTrackColor = 0xDDDDDD;
    static constexpr std::uint32_t kThumbColor = 0x777777;

    ScrollBar(float barWidth, float thumbHeight);
    static std::shared_ptr<ScrollBar> create(float barWidth, float thumbHeight) {
        return std::make_shared<ScrollBar>(barWidth, thumbHeight);
    }

    // Follows the container from now on (and lets go of the one followed before); null unbinds.
    void setScrollContainer(const std::shared_ptr<ScrollContainer>& container);
    std::shared_ptr<ScrollContainer> scrollContainer() const { return container_.lock(); }

    float barWidth() const { return barWidth_; }
    float thumbHeight() const { return thumbHeight_; }
    float trackHeight() const { return trackHeight_; }
    // Where the thumb's top lies on the track, from 0 to trackHeight() − thumbHeight().
    float thumbPosition() const { return thumbTop_; }

    void setTrackSkin(std::shared_ptr<DisplayObject> skin);
    void setThumbSkin(std::shared_ptr<DisplayObject> skin);
    const std::shared_ptr<DisplayObject>& thumb() const { return thumb_; }

    // Takes the container's view height and position again, after its content or size changed.
    void refresh();

    void destroy() override;

private:
    float thumbTravel() const;
    void placeThumb(float top);
    void layoutSkins();
    void onThumbTouch(TouchEvent& event);

    std::shared_ptr<DisplayObject> track_;
    std::shared_ptr<DisplayObject> thumb_;
    std::weak_ptr<ScrollContainer> container_;
    float barWidth_;
    float thumbHeight_;
    float trackHeight_;
    float thumbTop_ = 0.0f;
    int touchId_ = -1;
    float grabOffset_ = 0.0f;
    Subscription scrollSubscription_;
    Subscription touchSubscription_;
};

}  // namespace engine
