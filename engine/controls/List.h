#pragma once

#include <any>
#include <functional>
#include <memory>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/Subscription.h"

namespace engine {

class ListItemRenderer;
class Quad;
class ScrollBar;
class ScrollContainer;
class TouchEvent;

// A vertical list of items in a scroll container, one row (an item renderer made by the list's
// factory) per item shown, with a scroll bar at the right that is always shown. Tapping a row
// selects its item; a list may allow several at once, a tap then flips the row. Every change of
// the selection sends Event::CHANGE; every tap on a row sends ITEM_TAPPED with the row's index.
//
// Rows are reused: giving the list new items hands the rows it has to the new items first. A
// virtualised list builds only the rows in view (all rows as high as the first) and moves them
// to the items that scroll into view, so a long list costs what a screenful does.
class List : public DisplayObjectContainer {
public:
    static constexpr const char* ITEM_TAPPED = "itemTapped";
    using RendererFactory = std::function<std::shared_ptr<ListItemRenderer>()>;

    List(float width, float height);
    static std::shared_ptr<List> create(float width, float height) {
        return std::make_shared<List>(width, height);
    }

    float listWidth() const { return width_; }
    float listHeight() const { return height_; }

    // Set before the items; rows already built stay until the items are given again.
    void setItemRendererFactory(RendererFactory factory) { factory_ = std::move(factory); }
    // Replaces the items (and drops the selection).
    void setItems(std::vector<std::any> items);
    const std::vector<std::any>& items() const { return items_; }
    int itemCount() const { return static_cast<int>(items_.size()); }

    // Space between rows, in points.
    float gap() const { return gap_; }
    void setGap(float gap);
    bool isVirtualized() const { return virtualized_; }
    void setVirtualized(bool virtualized);

    // The bar's width and its thumb's height; a width of 0 shows no bar.
    void setScrollBarSize(float barWidth, float thumbHeight);

    // Whether taps select; the selection can still be set from code when they do not.
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }
    bool allowsMultipleSelection() const { return multiple_; }
    // Turning it off keeps only the first selected item.
    void setAllowMultipleSelection(bool allow);

    // The first selected item's index, -1 for none.
    int selectedIndex() const { return selected_.empty() ? -1 : selected_.front(); }
    // Selects just that item; -1 clears the selection.
    void setSelectedIndex(int index);
    // In ascending order.
    const std::vector<int>& selectedIndices() const { return selected_; }
    // Indices out of range are dropped; a single-choice list keeps only the first.
    void setSelectedIndices(std::vector<int> indices);
    bool isItemSelected(int index) const;
    void setItemSelected(int index, bool selected);
    void selectAll();
    void clearSelection() { setSelectedIndices({}); }
    // Null for no selection.
    const std::any* selectedItem() const;

    // The row showing the item; null when the item has none (a virtualised list, out of view).
    std::shared_ptr<ListItemRenderer> rendererAt(int index) const;
    // Every row the list has made and still keeps, shown or waiting to be reused.
    int rendererCount() const { return static_cast<int>(rows_.size() + spare_.size()); }

    const std::shared_ptr<ScrollContainer>& scroller() const { return scroller_; }
    // Null while the list shows no bar.
    const std::shared_ptr<ScrollBar>& scrollBar() const { return bar_; }

    void destroy() override;

private:
    float rowPitch() const;
    void rebuildRows();
    void showRowsInView();
    std::shared_ptr<ListItemRenderer> takeRow();
    void placeRow(const std::shared_ptr<ListItemRenderer>& row, int index, float y);
    void retireRow(const std::shared_ptr<ListItemRenderer>& row);
    void applySelection(std::vector<int> indices);
    void onTouch(TouchEvent& event);
    void tapRow(int index);
    std::shared_ptr<ListItemRenderer> rowUnder(const std::shared_ptr<DisplayObject>& target) const;

    float width_;
    float height_;
    float barWidth_ = 20.0f;
    float thumbHeight_ = 20.0f;
    float gap_ = 0.0f;
    bool virtualized_ = false;
    bool selectable_ = true;
    bool multiple_ = false;
    float typicalRowHeight_ = 0.0f;

    RendererFactory factory_;
    std::vector<std::any> items_;
    std::vector<int> selected_;
    std::shared_ptr<ScrollContainer> scroller_;
    std::shared_ptr<ScrollBar> bar_;
    std::shared_ptr<Quad> extent_;  // gives a virtualised list's content its full height
    std::vector<std::shared_ptr<ListItemRenderer>> rows_;   // shown, in item order
    std::vector<std::shared_ptr<ListItemRenderer>> spare_;  // made, waiting for an item

    int tapTouchId_ = -1;
    std::weak_ptr<ListItemRenderer> tapRow_;
    bool tapDragged_ = false;

    Subscription scrollSubscription_;
    Subscription touchSubscription_;
};

}  // namespace engine
