/*
 * Builds one page in two passes. The first only assigns each picture a position, because the
 * canvas height must be known before anything can be drawn. The second uses those positions by
 * index to paint checkerboard, picture and label.
 */
#include "ContactSheet.h"

#include <algorithm>

namespace assetgen {

Canvas contactSheet(const std::vector<SheetItem>& items, TextPainter& text, int widthPx,
                    const std::string& title) {
    constexpr int kGap = 10, kLabel = 14, kHeader = 30;
    // Lay out first to know the height.
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = kGap, y = kHeader, rowHeight = 0;
    for (const SheetItem& item : items) {
        const int w = std::min(item.picture->width(), widthPx - 2 * kGap);
        // With a 200 pixel page and pictures 80 wide, the first two start at 10 and 100; the third
        // would end at 270, past 190, so it opens a new row.
        if (x + w > widthPx - kGap) {
            x = kGap;
            y += rowHeight + kLabel + kGap;
            rowHeight = 0;
        }
        places.push_back({x, y});
        x += std::max(w, 60) + kGap;
        rowHeight = std::max(rowHeight, item.picture->height());
    }
    // At scale 1 points equal pixels, so the layout numbers serve both shapes and blits.
    Canvas sheet(widthPx, y + rowHeight + kLabel + kGap, 1);
    sheet.fill(Shape::rect(0, 0, static_cast<float>(widthPx), sheet.heightPoints()), Color::rgb(0x3A3F4B));
    TextStyle heading;
    heading.face = "sansBold";
    heading.size = 16;
    text.drawCentered(sheet, title, heading, widthPx / 2.0f, 15);
    TextStyle label;
    label.face = "sans";
    label.size = 9;
    label.color = Color::rgb(0xDDE3EE);
    for (size_t i = 0; i < items.size(); ++i) {
        const Canvas& picture = *items[i].picture;
        const Place& p = places[i];
        for (int cy = 0; cy < picture.height(); cy += 8) {
            for (int cx = 0; cx < picture.width(); cx += 8) {
                const bool dark = ((cx / 8) + (cy / 8)) % 2 == 0;
                // Squares are cut at the picture's right and bottom edges, so the pattern doesn't
                // spill into gap or label.
                sheet.fill(Shape::rect(static_cast<float>(p.x + cx), static_cast<float>(p.y + cy),
                                       static_cast<float>(std::min(8, picture.width() - cx)),
                                       static_cast<float>(std::min(8, picture.height() - cy))),
                           dark ? Color::rgb(0x8A8F9B) : Color::rgb(0xA8ADB8));
            }
        }
        sheet.blit(picture, p.x, p.y);
        // The label is centred on the same 60 pixel minimum that the layout reserved.
        text.drawCentered(sheet, items[i].name, label, p.x + std::max(picture.width(), 60) / 2.0f,
                          static_cast<float>(p.y + picture.height() + kLabel / 2 + 1),
                          static_cast<float>(std::max(picture.width(), 60) + kGap));
    }
    return sheet;
}

}  // namespace assetgen
