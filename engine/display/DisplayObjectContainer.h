#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace engine {

// A display object that owns an ordered list of children, drawn back (index 0) to front.
// Indexes out of range, a null child or a child that would become its own ancestor are refused
// with an error in the log, never a crash.
class DisplayObjectContainer : public DisplayObject {
public:
    using Children = std::vector<std::shared_ptr<DisplayObject>>;

    ~DisplayObjectContainer() override;

    // Adds in front of the other children; a child of another parent moves here. Overridable so
    // that a container can redirect content into one of its own layers.
    virtual void addChild(std::shared_ptr<DisplayObject> child);
    void addChildAt(std::shared_ptr<DisplayObject> child, int index);
    // The child removed, or null when it was not a child of this container.
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child,
                                               bool dispose = false);
    std::shared_ptr<DisplayObject> removeChildAt(int index, bool dispose = false);
    void removeChildren(bool dispose = false);

    int numChildren() const { return static_cast<int>(children_.size()); }
    // Null when the index is out of range.
    std::shared_ptr<DisplayObject> childAt(int index) const;
    // The first direct child of that name, or null.
    std::shared_ptr<DisplayObject> getChildByName(const std::string& name) const;
    // -1 when it is not a direct child.
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(const DisplayObject* child, int index);
    // Whether the object is this container or lies anywhere below it.
    bool contains(const DisplayObject* object) const { return isAncestorOf(object); }
    const Children& children() const { return children_; }

    // An axis-aligned rectangle in this container's space outside which its children are neither
    // drawn nor touched, and which cuts its bounds.
    const std::optional<Rectangle>& clipRect() const { return clipRect_; }
    void setClipRect(std::optional<Rectangle> clipRect);

    std::shared_ptr<DisplayObject> hitTest(Point localPoint) override;
    void destroy() override;
    void render(Painter& painter, const RenderState& state) const override;

protected:
    DisplayObjectContainer() = default;

    Rectangle boundsThrough(const Matrix& localToTarget) const override;
    // The hit among the children only, front to back, ignoring this container's own flags.
    std::shared_ptr<DisplayObject> hitTestChildren(Point localPoint);
    // The object and everything below it that listens for the type, in drawing order.
    static void collectListeners(const std::shared_ptr<DisplayObject>& object, const std::string& type,
                                 Children& listeners);

private:
    // Sends a non-bubbling event to the object and everything below it that listens for it.
    static void broadcast(DisplayObject& object, const char* type);

    Children children_;
    std::optional<Rectangle> clipRect_;
};

}  // namespace engine
