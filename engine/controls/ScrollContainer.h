#pragma once

#include <deque>
#include <memory>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/Subscription.h"

namespace engine {

class Sprite;
class TouchEvent;

// A vertical view port over taller content: drag to scroll, let go to fling, pull past an edge
// and it springs back. Children added to it go into its content layer. It reports every change
// of position with a "scroll" event whose data is the new position (a float).
class ScrollContainer : public DisplayObjectContainer {
public:
    static constexpr const char* SCROLL = "scroll";

    ScrollContainer(float viewWidth, float viewHeight);
    static std::shared_ptr<ScrollContainer> create(float viewWidth, float viewHeight) {
        return std::make_shared<ScrollContainer>(viewWidth, viewHeight);
    }

    // Content goes into the scrolled layer.
    void addChild(std::shared_ptr<DisplayObject> child) override;
    const std::shared_ptr<Sprite>& content() const { return content_; }

    float viewWidth() const { return viewWidth_; }
    float viewHeight() const { return viewHeight_; }
    void setViewSize(float width, float height);

    float verticalScrollPosition() const { return position_; }
    // Clamped to the content; stops a fling or spring in progress.
    void setVerticalScrollPosition(float position);
    float maxVerticalScrollPosition() const;
    void stopScrolling();
    bool isDragging() const { return dragging_; }
    bool isMoving() const { return velocity_ != 0.0f || springing_; }

    // How far (points) a touch must move before it scrolls instead of tapping what lies under it.
    float dragTolerance() const { return dragTolerance_; }
    void setDragTolerance(float tolerance) { dragTolerance_ = tolerance; }
    // Hides children of the content that lie wholly outside the view, so long lists draw only
    // what shows.
    void setHidesChildrenOutsideView(bool hides);

    // Whether a scroll container above the object is being dragged: whatever lies inside it
    // should not take the touch as a tap.
    static bool isDraggedAbove(const DisplayObject& object);

    // The whole view takes touches, also where no content lies, so an empty stretch still scrolls.
    std::shared_ptr<DisplayObject> hitTest(Point localPoint) override;

    void destroy() override;

private:
    struct Sample {
        double time;
        float y;
    };

    void onTouch(TouchEvent& event);
    void onEnterFrame(double seconds);
    void applyPosition(float position);
    void updateChildVisibility();
    void releaseDrag();

    std::shared_ptr<Sprite> content_;
    float viewWidth_;
    float viewHeight_;
    float position_ = 0.0f;
    float dragTolerance_ = 6.0f;
    bool hidesOutside_ = false;

    int touchId_ = -1;
    bool dragging_ = false;
    float touchStartY_ = 0.0f;
    float positionAtTouch_ = 0.0f;
    std::deque<Sample> samples_;
    double clock_ = 0.0;

    float velocity_ = 0.0f;  // points per second, positive scrolls down the content
    bool springing_ = false;

    Subscription touchSubscription_;
    Subscription frameSubscription_;
};

}  // namespace engine
