#include "engine/controls/List.h"

#include <algorithm>
#include <cmath>

#include "engine/controls/ListItemRenderer.h"
#include "engine/controls/ScrollBar.h"
#include "engine/controls/ScrollContainer.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/TouchEvent.h"
#include "engine/runtime/Log.h"

namespace engine {

List::List(float width, float height)
    : width_(width), height_(height), scroller_(ScrollContainer::create(width, height)) {
    addChild(scroller_);
    scroller_->setHidesChildrenOutsideView(true);
    scrollSubscription_ = scroller_->addEventListener(ScrollContainer::SCROLL, [this](Event&) {
        if (virtualized_) {
            showRowsInView();
        }
    });
    touchSubscription_ =
        addEventListener<TouchEvent>(TouchEvent::TOUCH, [this](TouchEvent& event) { onTouch(event); });
    setScrollBarSize(barWidth_, thumbHeight_);
}

void List::setScrollBarSize(float barWidth, float thumbHeight) {
    barWidth_ = std::clamp(barWidth, 0.0f, width_);
    thumbHeight_ = thumbHeight;
    if (bar_) {
        removeChild(bar_, true);
        bar_.reset();
    }
    scroller_->setViewSize(width_ - barWidth_, height_);
    if (barWidth_ > 0.0f) {
        bar_ = ScrollBar::create(barWidth_, thumbHeight_);
        bar_->setX(width_ - barWidth_);
        addChild(bar_);
        bar_->setScrollContainer(scroller_);
    }
}

void List::setItems(std::vector<std::any> items) {
    items_ = std::move(items);
    const bool hadSelection = !selected_.empty();
    selected_.clear();
    rebuildRows();
    if (hadSelection) {
        const auto self = shared_from_this();
        dispatchEventWith(Event::CHANGE);
    }
}

void List::setGap(float gap) {
    gap_ = std::max(0.0f, gap);
    rebuildRows();
}

void List::setVirtualized(bool virtualized) {
    if (virtualized != virtualized_) {
        virtualized_ = virtualized;
        rebuildRows();
    }
}

float List::rowPitch() const {
    return std::max(1.0f, typicalRowHeight_) + gap_;
}

std::shared_ptr<ListItemRenderer> List::takeRow() {
    if (!spare_.empty()) {
        auto row = std::move(spare_.back());
        spare_.pop_back();
        return row;
    }
    auto row = factory_ ? factory_() : nullptr;
    if (!row) {
        Log::error("List", "the list has no item renderer factory, or it made no row");
    }
    return row;
}

void List::placeRow(const std::shared_ptr<ListItemRenderer>& row, int index, float y) {
    row->assign(std::static_pointer_cast<List>(weak_from_this().lock()), index,
                items_[static_cast<std::size_t>(index)]);
    row->showSelected(isItemSelected(index));
    row->setY(y);
    scroller_->content()->addChild(row);
    rows_.push_back(row);
}

void List::retireRow(const std::shared_ptr<ListItemRenderer>& row) {
    row->removeFromParent();
    row->index_ = -1;
    spare_.push_back(row);
}

void List::rebuildRows() {
    // Handed back last to first, so the next rows taken are the ones that showed the top items.
    std::sort(rows_.begin(), rows_.end(),
              [](const auto& a, const auto& b) { return a->index() > b->index(); });
    for (const auto& row : rows_) {
        retireRow(row);
    }
    rows_.clear();
    if (extent_) {
        extent_->removeFromParent(true);
        extent_.reset();
    }
    typicalRowHeight_ = 0.0f;
    if (virtualized_) {
        scroller_->setHidesChildrenOutsideView(false);
        extent_ = Quad::create(1.0f, 0.0f);
        extent_->setVisible(false);
        extent_->setTouchable(false);
        scroller_->addChild(extent_);
        showRowsInView();
    } else {
        float y = 0.0f;
        for (int index = 0; index < itemCount(); ++index) {
            if (auto row = takeRow()) {
                placeRow(row, index, y);
                y += row->height() + gap_;
            }
        }
        // One pass over the placed rows hides those out of view.
        scroller_->setHidesChildrenOutsideView(true);
    }
    // Fewer items may leave the view scrolled past the new end.
    scroller_->setVerticalScrollPosition(scroller_->verticalScrollPosition());
    if (bar_) {
        bar_->refresh();
    }
}

void List::showRowsInView() {
    const int count = itemCount();
    if (count == 0) {
        for (const auto& row : rows_) {
            retireRow(row);
        }
        rows_.clear();
        if (extent_) {
            extent_->setSize(1.0f, 0.0f);
        }
        return;
    }
    if (typicalRowHeight_ <= 0.0f) {
        // Every row of a virtualised list is as high as the first item's.
        if (auto row = takeRow()) {
            row->assign(std::static_pointer_cast<List>(weak_from_this().lock()), 0, items_.front());
            typicalRowHeight_ = row->height();
            retireRow(row);
        }
    }
    const float pitch = rowPitch();
    const float top = scroller_->verticalScrollPosition();
    const int first = std::clamp(static_cast<int>(std::floor(top / pitch)), 0, count - 1);
    const int last =
        std::clamp(static_cast<int>(std::floor((top + scroller_->viewHeight()) / pitch)), 0, count - 1);
    const auto outside = [&](const std::shared_ptr<ListItemRenderer>& row) {
        return row->index() < first || row->index() > last;
    };
    for (const auto& row : rows_) {
        if (outside(row)) {
            retireRow(row);
        }
    }
    std::erase_if(rows_, outside);
    for (int index = first; index <= last; ++index) {
        if (!rendererAt(index)) {
            if (auto row = takeRow()) {
                placeRow(row, index, static_cast<float>(index) * pitch);
            }
        }
    }
    if (extent_) {
        extent_->setSize(1.0f, static_cast<float>(count) * pitch - gap_);
    }
}

std::shared_ptr<ListItemRenderer> List::rendererAt(int index) const {
    const auto found =
        std::find_if(rows_.begin(), rows_.end(), [index](const auto& row) { return row->index() == index; });
    return found != rows_.end() ? *found : nullptr;
}

void List::setAllowMultipleSelection(bool allow) {
    multiple_ = allow;
    applySelection(selected_);
}

void List::setSelectedIndex(int index) {
    applySelection(index < 0 ? std::vector<int>{} : std::vector<int>{index});
}

void List::setSelectedIndices(std::vector<int> indices) {
    applySelection(std::move(indices));
}

bool List::isItemSelected(int index) const {
    return std::binary_search(selected_.begin(), selected_.end(), index);
}

void List::setItemSelected(int index, bool selected) {
    if (selected == isItemSelected(index)) {
        return;
    }
    std::vector<int> indices = multiple_ ? selected_ : std::vector<int>{};
    if (selected) {
        indices.push_back(index);
    } else {
        std::erase(indices, index);
    }
    applySelection(std::move(indices));
}

void List::selectAll() {
    std::vector<int> indices(items_.size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
        indices[i] = static_cast<int>(i);
    }
    applySelection(std::move(indices));
}

const std::any* List::selectedItem() const {
    return selected_.empty() ? nullptr : &items_[static_cast<std::size_t>(selected_.front())];
}

void List::applySelection(std::vector<int> indices) {
    std::erase_if(indices, [this](int index) { return index < 0 || index >= itemCount(); });
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    if (!multiple_ && indices.size() > 1) {
        indices.erase(indices.begin() + 1, indices.end());
    }
    if (indices == selected_) {
        return;
    }
    selected_ = std::move(indices);
    for (const auto& row : rows_) {
        row->showSelected(isItemSelected(row->index()));
    }
    // A listener may drop the last reference to this list.
    const auto self = shared_from_this();
    dispatchEventWith(Event::CHANGE);
}

std::shared_ptr<ListItemRenderer> List::rowUnder(const std::shared_ptr<DisplayObject>& target) const {
    const DisplayObject* content = scroller_->content().get();
    for (DisplayObject* node = target.get(); node; node = node->parent()) {
        if (node->parent() == content) {
            return std::dynamic_pointer_cast<ListItemRenderer>(node->shared_from_this());
        }
    }
    return nullptr;
}

void List::onTouch(TouchEvent& event) {
    const DisplayObject* content = scroller_->content().get();
    if (const auto began = event.getTouch(content, TouchPhase::Began)) {
        // A new finger takes over: one whose end never reached the list must not block it.
        const auto row = rowUnder(began->target());
        tapTouchId_ = row ? began->id() : -1;
        tapRow_ = row;
        tapDragged_ = false;
        return;
    }
    if (tapTouchId_ < 0) {
        return;
    }
    const auto touch = event.getTouch(this, std::nullopt, tapTouchId_);
    if (!touch) {
        return;
    }
    if (touch->phase() == TouchPhase::Moved && scroller_->isDragging()) {
        tapDragged_ = true;
    }
    if (touch->phase() != TouchPhase::Ended) {
        return;
    }
    tapTouchId_ = -1;
    const auto row = tapRow_.lock();
    tapRow_.reset();
    // A scroll is no tap, and neither is a finger lifted off the row it came down on.
    if (tapDragged_ || !row || row->parent() != content) {
        return;
    }
    if (row->bounds().contains(touch->getLocation(content))) {
        tapRow(row->index());
    }
}

void List::tapRow(int index) {
    const auto self = shared_from_this();
    if (selectable_) {
        if (multiple_) {
            setItemSelected(index, !isItemSelected(index));
        } else {
            setSelectedIndex(index);
        }
    }
    dispatchEventWith(ITEM_TAPPED, false, index);
}

void List::destroy() {
    scrollSubscription_.cancel();
    touchSubscription_.cancel();
    for (const auto& row : spare_) {
        row->destroy();
    }
    spare_.clear();
    rows_.clear();
    extent_.reset();
    bar_.reset();
    DisplayObjectContainer::destroy();
}

}  // namespace engine
