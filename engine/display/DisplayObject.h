#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/geom/Matrix.h"
#include "engine/geom/Point.h"
#include "engine/geom/Rectangle.h"

namespace engine {

class DisplayObjectContainer;
class Painter;
class Stage;
struct RenderState;

// A node of the display tree, always held by a std::shared_ptr; its parent owns it. Its position
// is that of its pivot, about which it scales (a negative scale mirrors) and turns (degrees,
// clockwise). "Global" space is the space of the tree's root: the stage's.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    ~DisplayObject() override = default;

    float x() const { return x_; }
    void setX(float x);
    float y() const { return y_; }
    void setY(float y);
    void setPosition(float x, float y);
    float pivotX() const { return pivotX_; }
    void setPivotX(float pivotX);
    float pivotY() const { return pivotY_; }
    void setPivotY(float pivotY);
    void setPivot(float pivotX, float pivotY);
    float scaleX() const { return scaleX_; }
    void setScaleX(float scaleX);
    float scaleY() const { return scaleY_; }
    void setScaleY(float scaleY);
    void setScale(float scale);
    float rotation() const { return rotation_; }
    void setRotation(float degrees);

    // Kept between 0 and 1; multiplied down the tree when drawn.
    float alpha() const { return alpha_; }
    void setAlpha(float alpha);
    // 0xRRGGBB multiplied into the colours of this object and everything below it.
    std::uint32_t tint() const { return tint_; }
    void setTint(std::uint32_t tint);
    bool visible() const { return visible_; }
    void setVisible(bool visible);
    bool touchable() const { return touchable_; }
    void setTouchable(bool touchable) { touchable_ = touchable; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // The size of the bounds in the parent's space, hidden children included. Setting a size
    // changes the scale (keeping a mirror mirrored); an object with no extent keeps its scale.
    float width() const { return bounds().width; }
    void setWidth(float width);
    float height() const { return bounds().height; }
    void setHeight(float height);

    // The bounds in the parent's space.
    Rectangle bounds() const;
    // The bounds in the space of targetSpace; null means global space.
    Rectangle getBounds(const DisplayObject* targetSpace) const;

    // Local space to the parent's space.
    const Matrix& transformationMatrix() const;
    // Local space to targetSpace's space; null means global space.
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;

    // The object under a point of this object's space that takes touches: only visible,
    // touchable objects count, and clip rectangles cut away what they hide. Null for none.
    virtual std::shared_ptr<DisplayObject> hitTest(Point localPoint);

    DisplayObjectContainer* parent() const { return parent_; }
    const DisplayObject* root() const;
    // The stage this object is shown on, or null.
    Stage* stage() const;
    // Whether this object is `other` or one of its ancestors.
    bool isAncestorOf(const DisplayObject* other) const;
    void removeFromParent(bool dispose = false);

    // Drops every listener of this object; containers also destroy and release their children.
    // Subclasses that hold more (tweens, delayed calls, subscriptions) override it and call it.
    virtual void destroy();

    // Tells the stage this object is on that the next frame must be drawn: every change to what
    // an object shows calls it, so a window whose tree did not change since the last frame it
    // showed can leave that frame up. Off the stage it does nothing (adding it to one does it).
    void requestRedraw();

    // Draws this object with the state it inherits (its own transformation already included).
    virtual void render(Painter& painter, const RenderState& state) const = 0;
    // Draws this object and everything below it, placed in global space by its own transformation.
    void renderTree(Painter& painter) const;

    // Bubbling events travel from this object up through its ancestors.
    void dispatchEvent(Event& event) override;

protected:
    DisplayObject() = default;

    // The bounds of this object's content taken through a matrix from local space.
    virtual Rectangle boundsThrough(const Matrix& localToTarget) const = 0;
    // The root of a tree hears here that something below it changed what it shows.
    virtual void onRedrawRequested() {}
    // The object's own rectangle in local space, for leaves whose hit area is their bounds.
    std::shared_ptr<DisplayObject> hitTestRect(Point localPoint, const Rectangle& localRect);

private:
    friend class DisplayObjectContainer;
    friend class TouchProcessor;

    // As dispatchEvent, skipping objects already in `reached` and adding those it reaches: one
    // batch of touches tells each object once, however many of the touched objects lie below it.
    void dispatchEvent(Event& event, std::vector<std::shared_ptr<DisplayObject>>* reached);

    void changed() {
        matrixDirty_ = true;
        requestRedraw();
    }

    float x_ = 0.0f;
    float y_ = 0.0f;
    float pivotX_ = 0.0f;
    float pivotY_ = 0.0f;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    float alpha_ = 1.0f;
    std::uint32_t tint_ = 0xFFFFFF;
    bool visible_ = true;
    bool touchable_ = true;
    std::string name_;
    DisplayObjectContainer* parent_ = nullptr;  // the parent owns us, so it outlives this pointer
    mutable Matrix matrix_;
    mutable bool matrixDirty_ = false;
};

}  // namespace engine
