#include "engine/controls/ListItemRenderer.h"

#include "engine/controls/List.h"

namespace engine {

void ListItemRenderer::setSelected(bool selected) {
    if (const auto list = owner_.lock(); list && index_ >= 0) {
        list->setItemSelected(index_, selected);
    } else {
        showSelected(selected);
    }
}

void ListItemRenderer::assign(std::weak_ptr<List> owner, int index, std::any data) {
    owner_ = std::move(owner);
    index_ = index;
    data_ = std::move(data);
    dataChanged();
}

void ListItemRenderer::showSelected(bool selected) {
    if (selected != selected_) {
        selected_ = selected;
        selectionChanged();
    }
}

}  // namespace engine
