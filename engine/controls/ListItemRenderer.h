#pragma once

#include <any>
#include <memory>

#include "engine/display/DisplayObjectContainer.h"

namespace engine {

class List;

// One row of a List, showing one of its items. The list hands a row its item and index (again
// and again, when it reuses the row for another item) and tells it whether it is selected;
// subclasses draw both by overriding the two hooks.
class ListItemRenderer : public DisplayObjectContainer {
public:
    // -1 while the row shows no item.
    int index() const { return index_; }
    const std::any& data() const { return data_; }
    // The item as a T, or null when it holds something else.
    template <class T>
    const T* dataAs() const {
        return std::any_cast<T>(&data_);
    }

    bool isSelected() const { return selected_; }
    // Asks the list to select or deselect this row's item (the list may refuse: a single-choice
    // list deselects the others instead). A row outside a list just takes the state.
    void setSelected(bool selected);

    // Null once the row no longer belongs to a list.
    std::shared_ptr<List> owner() const { return owner_.lock(); }

protected:
    ListItemRenderer() = default;

    // After the list gave the row another item or index.
    virtual void dataChanged() {}
    // After the row's selection changed.
    virtual void selectionChanged() {}

private:
    friend class List;

    void assign(std::weak_ptr<List> owner, int index, std::any data);
    void showSelected(bool selected);

    std::weak_ptr<List> owner_;
    int index_ = -1;
    std::any data_;
    bool selected_ = false;
};

}  // namespace engine
