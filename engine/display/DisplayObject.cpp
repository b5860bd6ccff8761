/*
 * Places a node in the display tree and answers questions about it: its matrix, its bounds, what
 * lies under a point, and who hears its events. Setters that move, scale or turn the node mark the
 * cached matrix stale, and the next transformationMatrix call rebuilds it; alpha, tint and
 * visibility leave the matrix alone and just ask for a redraw. Bounds, hit tests and point
 * conversions build on getTransformationMatrix, which chains those matrices up the parent links.
 * Redraw requests and bubbling events climb the same links.
 */
#include "engine/display/DisplayObject.h"

#include <algorithm>
#include <cmath>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/RenderState.h"
#include "engine/display/Stage.h"

namespace engine {

void DisplayObject::setX(float x) {
    if (x != x_) {
        x_ = x;
        changed();
    }
}

void DisplayObject::setY(float y) {
    if (y != y_) {
        y_ = y;
        changed();
    }
}

// Both coordinates are stored before the single changed() call, so a move in x and y walks up to
// the root once instead of twice.
void DisplayObject::setPosition(float x, float y) {
    if (x == x_ && y == y_) {
        return;
    }
    x_ = x;
    y_ = y;
    changed();
}

void DisplayObject::setPivotX(float pivotX) {
    if (pivotX != pivotX_) {
        pivotX_ = pivotX;
        changed();
    }
}

void DisplayObject::setPivotY(float pivotY) {
    if (pivotY != pivotY_) {
        pivotY_ = pivotY;
        changed();
    }
}

void DisplayObject::setPivot(float pivotX, float pivotY) {
    if (pivotX == pivotX_ && pivotY == pivotY_) {
        return;
    }
    pivotX_ = pivotX;
    pivotY_ = pivotY;
    changed();
}

void DisplayObject::setScaleX(float scaleX) {
    if (scaleX != scaleX_) {
        scaleX_ = scaleX;
        changed();
    }
}

void DisplayObject::setScaleY(float scaleY) {
    if (scaleY != scaleY_) {
        scaleY_ = scaleY;
        changed();
    }
}

void DisplayObject::setScale(float scale) {
    if (scale == scaleX_ && scale == scaleY_) {
        return;
    }
    scaleX_ = scale;
    scaleY_ = scale;
    changed();
}

void DisplayObject::setRotation(float degrees) {
    if (degrees != rotation_) {
        rotation_ = degrees;
        changed();
    }
}

void DisplayObject::setAlpha(float alpha) {
    // Clamping comes before the comparison: setting 1.5 on an opaque object gives 1.0, equals the
    // stored value and asks for no redraw.
    const float clamped = std::clamp(alpha, 0.0f, 1.0f);
    if (clamped != alpha_) {
        alpha_ = clamped;
        requestRedraw();
    }
}

void DisplayObject::setTint(std::uint32_t tint) {
    // Bits above the low 24 are dropped before comparing, so 0xFF00FF00 and 0x00FF00 count as the
    // same tint.
    if ((tint & 0xFFFFFF) != tint_) {
        tint_ = tint & 0xFFFFFF;
        requestRedraw();
    }
}

void DisplayObject::setVisible(bool visible) {
    if (visible != visible_) {
        visible_ = visible;
        requestRedraw();
    }
}

void DisplayObject::setWidth(float width) {
    // Bounds in the object's own space leave out its own scale, so repeated calls do not compound.
    // With a local width of 50 and scaleX -1, setWidth(100) gives scaleX -2. A zero extent is
    // skipped because it would divide by zero.
    const float unscaled = getBounds(this).width;
    if (unscaled != 0.0f) {
        setScaleX(std::copysign(width / unscaled, scaleX_));
    }
}

void DisplayObject::setHeight(float height) {
    const float unscaled = getBounds(this).height;
    if (unscaled != 0.0f) {
        setScaleY(std::copysign(height / unscaled, scaleY_));
    }
}

Rectangle DisplayObject::bounds() const {
    return getBounds(parent_);
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    return boundsThrough(getTransformationMatrix(targetSpace));
}

const Matrix& DisplayObject::transformationMatrix() const {
    if (matrixDirty_) {
        float cosine = 1.0f, sine = 0.0f;
        cosSinDegrees(rotation_, cosine, sine);
        const float a = scaleX_ * cosine;
        const float b = scaleX_ * sine;
        const float c = -scaleY_ * sine;
        const float d = scaleY_ * cosine;
        // The translation is chosen so that the pivot lands on (x_, y_). With x_ 100, pivotX_ 10,
        // scaleX_ 2 and no rotation or vertical pivot, it is 100 - 10 * 2 = 80, and the local
        // point 10 maps to 10 * 2 + 80 = 100.
        matrix_ = Matrix{a, b, c, d, x_ - pivotX_ * a - pivotY_ * c, y_ - pivotX_ * b - pivotY_ * d};
        matrixDirty_ = false;
    }
    return matrix_;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this) {
        return Matrix::identity();
    }
    if (targetSpace != nullptr && targetSpace == parent_) {
        return transformationMatrix();
    }
    Matrix toTarget;
    // Matrices are appended from this object outwards, since a local point must pass through its
    // own transformation before its parent's. The target's own matrix is not appended: the result
    // is in the space its children are placed in. For a null target the loop runs past the root,
    // whose matrix is then included.
    for (const DisplayObject* object = this; object != nullptr; object = object->parent_) {
        if (object == targetSpace) {
            return toTarget;
        }
        toTarget.concat(object->transformationMatrix());
    }
    if (targetSpace == nullptr) {
        return toTarget;
    }
    // The target is not an ancestor: go through global space. A target that cannot be inverted
    // (scaled to zero) leaves the result in global space rather than inventing numbers.
    if (const auto fromGlobal = targetSpace->getTransformationMatrix(nullptr).inverted()) {
        toTarget.concat(*fromGlobal);
    }
    return toTarget;
}

Point DisplayObject::localToGlobal(Point local) const {
    return getTransformationMatrix(nullptr).transformPoint(local);
}

Point DisplayObject::globalToLocal(Point global) const {
    const auto fromGlobal = getTransformationMatrix(nullptr).inverted();
    // When a scale of zero on the way up leaves no inverse, the answer is the origin, which a
    // caller cannot tell from a real hit on (0, 0).
    return fromGlobal ? fromGlobal->transformPoint(global) : Point{};
}

std::shared_ptr<DisplayObject> DisplayObject::hitTest(Point localPoint) {
    return hitTestRect(localPoint, getBounds(this));
}

std::shared_ptr<DisplayObject> DisplayObject::hitTestRect(Point localPoint, const Rectangle& localRect) {
    if (!visible_ || !touchable_ || !localRect.contains(localPoint)) {
        return nullptr;
    }
    // Gives null, where shared_from_this would throw, if no shared_ptr holds the object.
    return weak_from_this().lock();
}

const DisplayObject* DisplayObject::root() const {
    const DisplayObject* object = this;
    while (object->parent_ != nullptr) {
        object = object->parent_;
    }
    return object;
}

Stage* DisplayObject::stage() const {
    // The topmost ancestor need not be a Stage; for a detached tree the cast yields null, which is
    // how callers learn that the object is not shown.
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(root()));
}

bool DisplayObject::isAncestorOf(const DisplayObject* other) const {
    for (const DisplayObject* object = other; object != nullptr; object = object->parent_) {
        if (object == this) {
            return true;
        }
    }
    return false;
}

void DisplayObject::removeFromParent(bool dispose) {
    if (parent_ != nullptr) {
        // The parent destroys the child itself after detaching it, so destroy() is called here
        // just for an object without a parent.
        parent_->removeChild(shared_from_this(), dispose);
    } else if (dispose) {
        destroy();
    }
}

void DisplayObject::destroy() {
    removeEventListeners();
}

void DisplayObject::requestRedraw() {
    DisplayObject* top = this;
    while (top->parent_ != nullptr) {
        top = top->parent_;
    }
    top->onRedrawRequested();
}

void DisplayObject::renderTree(Painter& painter) const {
    if (!visible_ || alpha_ <= 0.0f) {
        return;
    }
    // The object's own matrix is the whole placement: ancestors add no position, alpha, tint or
    // clip here, so a subtree can be drawn as if it were a root.
    render(painter, RenderState{transformationMatrix(), alpha_, tint_, std::nullopt});
}

void DisplayObject::dispatchEvent(Event& event) {
    dispatchEvent(event, nullptr);
}

void DisplayObject::dispatchEvent(Event& event, std::vector<std::shared_ptr<DisplayObject>>* reached) {
    setTarget(event, this);
    // The path is fixed before anyone hears the event, and kept alive: listeners may move or
    // release the objects on it. Objects with no listener for the type are left off it, which
    // also keeps adding and removing children cheap.
    std::vector<DisplayObject*> path;
    std::vector<std::shared_ptr<DisplayObject>> keepAlive;
    for (DisplayObject* object = this; object != nullptr;
         object = event.bubbles() ? object->parent_ : nullptr) {
        if (!object->hasEventListener(event.type())) {
            continue;
        }
        auto held = object->weak_from_this().lock();
        // If two touched siblings share a listening parent, the first dispatch records the first
        // sibling and the parent; the second dispatch then finds the parent recorded and delivers
        // to the second sibling alone.
        if (reached != nullptr) {
            const auto seen = [object](const auto& other) { return other.get() == object; };
            if (std::any_of(reached->begin(), reached->end(), seen)) {
                continue;
            }
            reached->push_back(held);
        }
        path.push_back(object);
        keepAlive.push_back(std::move(held));
    }
    for (DisplayObject* object : path) {
        // Checked between objects, so a listener that stops propagation keeps the event from the
        // ancestors further along the path.
        if (event.isPropagationStopped()) {
            break;
        }
        object->invokeListeners(event);
    }
}

}  // namespace engine
