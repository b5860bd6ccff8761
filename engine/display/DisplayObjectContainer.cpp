/*
 * Keeps the ordered child list and the children's parent pointers in step, and carries drawing,
 * hit testing, bounds and stage events down the tree. Additions go through addChildAt and single
 * removals through removeChildAt; both send events synchronously, so listeners can change the tree
 * in the middle of a call and positions are checked again afterwards. Matrices, alpha, tint and
 * clip accumulate on the way down in render, while hit testing takes the point the other way,
 * through each child's inverse matrix.
 */
#include "engine/display/DisplayObjectContainer.h"

#include <algorithm>

#include "engine/display/Color.h"
#include "engine/display/Painter.h"
#include "engine/display/RenderState.h"
#include "engine/runtime/Log.h"

namespace engine {

namespace {

constexpr const char* kLogPrefix = "DisplayObjectContainer";

}  // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children held elsewhere as well must not point back at a parent that is gone.
    for (const auto& child : children_) {
        child->parent_ = nullptr;
    }
}

void DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    addChildAt(std::move(child), numChildren());
}

void DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child) {
        Log::error(kLogPrefix, "addChildAt: the child is null");
        return;
    }
    // isAncestorOf also answers true for the object itself, so this one test refuses both
    // self-insertion and cycles, which would make the walks up the parent links endless.
    if (child->isAncestorOf(this)) {
        Log::error(kLogPrefix, "addChildAt: a container cannot hold itself or one of its ancestors");
        return;
    }
    if (index < 0 || index > numChildren()) {
        Log::error(kLogPrefix, "addChildAt: index " + std::to_string(index) + " is out of range");
        return;
    }
    if (child->parent_ == this) {
        // The child already takes up a slot, so the end position is one lower: with three
        // children, adding one of them again at index 3 moves it to index 2, the front.
        setChildIndex(child.get(), std::min(index, numChildren() - 1));
        return;
    }
    // Detaching first lets the old parent send its removal events while the child is still in its
    // tree.
    child->removeFromParent();
    // Listeners of the removal may have changed this container.
    index = std::min(index, numChildren());
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    requestRedraw();

    child->dispatchEventWith(Event::ADDED, true);
    // A listener of ADDED may have taken the child away again, in which case there is no arrival
    // on the stage to announce.
    if (child->parent_ == this && stage() != nullptr) {
        broadcast(*child, Event::ADDED_TO_STAGE);
    }
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(
    const std::shared_ptr<DisplayObject>& child, bool dispose) {
    // A null or foreign child gives -1 and a silent null; removeChildAt would log an error for
    // such an index.
    const int index = getChildIndex(child.get());
    return index < 0 ? nullptr : removeChildAt(index, dispose);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren()) {
        Log::error(kLogPrefix, "removeChildAt: index " + std::to_string(index) + " is out of range");
        return nullptr;
    }
    // A copy, not a reference: it keeps the child alive through the listeners and the erase, and a
    // reference into the vector could dangle once they change it.
    auto child = children_[index];
    // Listeners still see the child in place (and on the stage) while they hear of its removal.
    child->dispatchEventWith(Event::REMOVED, true);
    if (stage() != nullptr) {
        broadcast(*child, Event::REMOVED_FROM_STAGE);
    }
    // Listeners may have shifted or already removed the child, so the index passed in can no
    // longer be relied on.
    const auto found = std::find(children_.begin(), children_.end(), child);
    if (found != children_.end()) {
        requestRedraw();
        children_.erase(found);
        child->parent_ = nullptr;
    }
    if (dispose) {
        // Destroying comes last because it drops the listeners that had to hear of the removal.
        child->destroy();
    }
    return child;
}

void DisplayObjectContainer::removeChildren(bool dispose) {
    // A fixed number of steps: a listener that adds children back must not keep us here.
    for (int index = numChildren() - 1; index >= 0; --index) {
        // A listener may have removed further children, leaving this index past the end; skipping
        // it avoids a logged error.
        if (index < numChildren()) {
            removeChildAt(index, dispose);
        }
    }
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::childAt(int index) const {
    if (index < 0 || index >= numChildren()) {
        return nullptr;
    }
    return children_[index];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(const std::string& name) const {
    const auto found = std::find_if(children_.begin(), children_.end(),
                                    [&](const auto& child) { return child->name() == name; });
    return found == children_.end() ? nullptr : *found;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    const auto found = std::find_if(children_.begin(), children_.end(),
                                    [&](const auto& candidate) { return candidate.get() == child; });
    return found == children_.end() ? -1 : static_cast<int>(found - children_.begin());
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    const int current = getChildIndex(child);
    if (current < 0) {
        Log::error(kLogPrefix, "setChildIndex: the object is not a child of this container");
        return;
    }
    if (index < 0 || index >= numChildren()) {
        Log::error(kLogPrefix, "setChildIndex: index " + std::to_string(index) + " is out of range");
        return;
    }
    if (index == current) {
        return;
    }
    auto moving = std::move(children_[current]);
    children_.erase(children_.begin() + current);
    // The index is the final position, counted after the erase: moving A to 2 in A, B, C, D leaves
    // B, C, D and then gives B, C, A, D.
    children_.insert(children_.begin() + index, std::move(moving));
    requestRedraw();
}

void DisplayObjectContainer::setClipRect(std::optional<Rectangle> clipRect) {
    if (clipRect != clipRect_) {
        clipRect_ = clipRect;
        requestRedraw();
    }
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::hitTest(Point localPoint) {
    if (!visible() || !touchable()) {
        return nullptr;
    }
    return hitTestChildren(localPoint);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::hitTestChildren(Point localPoint) {
    if (clipRect_ && !clipRect_->contains(localPoint)) {
        return nullptr;
    }
    // Children are drawn from index 0 up, so the reverse walk meets the frontmost first. The
    // container itself is not returned: a point in a gap between children gives null.
    for (auto child = children_.rbegin(); child != children_.rend(); ++child) {
        const auto toChild = (*child)->transformationMatrix().inverted();
        if (!toChild) {
            continue;  // scaled to nothing: it covers no point
        }
        if (auto hit = (*child)->hitTest(toChild->transformPoint(localPoint))) {
            return hit;
        }
    }
    return nullptr;
}

Rectangle DisplayObjectContainer::boundsThrough(const Matrix& localToTarget) const {
    if (children_.empty()) {
        // Without children there is still a place: a rectangle of no size where the container's
        // origin falls.
        const Point origin = localToTarget.transformPoint({});
        return {origin.x, origin.y, 0.0f, 0.0f};
    }
    std::optional<Rectangle> bounds;
    for (const auto& child : children_) {
        Matrix childToTarget = child->transformationMatrix();
        childToTarget.concat(localToTarget);
        const Rectangle childBounds = child->boundsThrough(childToTarget);
        // The first child seeds the union. Starting from an empty rectangle at the origin could
        // stretch the bounds: a lone child spanning 100 to 150 must not report 0 to 150.
        bounds = bounds ? bounds->united(childBounds) : childBounds;
    }
    if (clipRect_) {
        // A turned clip rectangle enters as its axis-aligned box in the target space, so the
        // bounds can be larger than the area really shown.
        bounds = bounds->intersection(localToTarget.transformBounds(*clipRect_));
    }
    return *bounds;
}

void DisplayObjectContainer::destroy() {
    if (!children_.empty()) {
        requestRedraw();
    }
    // The list is emptied before any child is destroyed, so code run by a child's destroy() finds
    // neither a parent nor a half-cleared list. The local vector keeps the children alive
    // meanwhile. No removal events are sent on this path.
    Children children = std::move(children_);
    children_.clear();
    for (const auto& child : children) {
        child->parent_ = nullptr;
        child->destroy();
    }
    DisplayObject::destroy();
}

void DisplayObjectContainer::render(Painter& painter, const RenderState& state) const {
    std::optional<Rectangle> clip = state.clipRect;
    if (clipRect_) {
        const Rectangle stageClip = state.matrix.transformBounds(*clipRect_);
        clip = clip ? clip->intersection(stageClip) : stageClip;
        if (clip->isEmpty()) {
            // Returns before the push, so that each pushClipRect is matched by the popClipRect
            // below.
            return;
        }
        painter.pushClipRect(*clip);
    }
    for (const auto& child : children_) {
        if (!child->visible() || child->alpha() <= 0.0f) {
            continue;
        }
        // Alpha and tint multiply with the inherited values: 0.5 inside 0.5 draws at 0.25, and
        // tint 0x808080 under 0xFF8000 gives 0x804000.
        RenderState childState{child->transformationMatrix(), state.alpha * child->alpha(),
                               multiplyColors(state.tint, child->tint()), clip};
        // The child's matrix comes first and the inherited one is appended, taking points from
        // child space through this container to global space.
        childState.matrix.concat(state.matrix);
        child->render(painter, childState);
    }
    if (clipRect_) {
        painter.popClipRect();
    }
}

void DisplayObjectContainer::collectListeners(const std::shared_ptr<DisplayObject>& object,
                                              const std::string& type, Children& listeners) {
    if (object->hasEventListener(type)) {
        listeners.push_back(object);
    }
    if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(object.get())) {
        for (const auto& child : container->children_) {
            collectListeners(child, type, listeners);
        }
    }
}

void DisplayObjectContainer::broadcast(DisplayObject& object, const char* type) {
    const DisplayObject* const stageRoot = object.root();
    Children listeners;
    // The listeners are gathered, and held by shared pointers, before the first is called, so
    // changes to the tree cannot disturb the walk.
    collectListeners(object.shared_from_this(), type, listeners);
    for (const auto& listener : listeners) {
        // An earlier listener may have moved this one off the stage; it heard of that move then.
        if (listener->root() == stageRoot) {
            listener->dispatchEventWith(type);
        }
    }
}

}  // namespace engine
