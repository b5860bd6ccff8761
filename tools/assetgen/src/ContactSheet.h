#pragma once

#include <string>
#include <vector>

#include "Canvas.h"
#include "TextPainter.h"

namespace assetgen {

struct SheetItem {
    std::string name;
    const Canvas* picture = nullptr;
};

// Every picture on a checkerboard with its name below, row after row, `widthPx` wide: a page to look over.
Canvas contactSheet(const std::vector<SheetItem>& items, TextPainter& text, int widthPx,
                    const std::string& title);

}  // namespace assetgen
