/*
 * Places a set of pictures on one transparent page and describes the result as XML. packAtlas
 * gives each picture a padded cell, enlarges the page until tryPack fits all the cells, then
 * copies the pixels in and lists the regions. The same gutter and spacing constants size the
 * cells, place the copies and offset the regions, so the three have to change together. atlasXml
 * only formats the regions it is given.
 */
#include "AtlasPacker.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include <stb_rect_pack.h>

namespace assetgen {

namespace {

constexpr int kGutter = 1;   // repeated edge pixels
constexpr int kSpacing = 1;  // clear pixels beyond the gutter

bool tryPack(std::vector<stbrp_rect>& rects, int width, int height) {
    // With at least as many nodes as the page is wide, stb_rect_pack works at full precision and
    // does not round widths up.
    std::vector<stbrp_node> nodes(static_cast<size_t>(width));
    stbrp_context context;
    stbrp_init_target(&context, width, height, nodes.data(), static_cast<int>(nodes.size()));
    stbrp_setup_heuristic(&context, STBRP_HEURISTIC_Skyline_BL_sortHeight);
    // The packer returns 1 only when every rectangle found a place. A failed try leaves w, h and
    // id as they were, so the same rects can be tried again on a larger page.
    return stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 1;
}

// x and y are where the picture itself starts, so the gutter is written one pixel before them and
// the caller must leave that room. Clamping repeats the edge: for w = 3 the columns -1 to 3 read
// source columns 0, 0, 1, 2, 2.
void copyWithGutter(Bitmap& page, const std::vector<uint8_t>& rgba, int w, int h, int x, int y) {
    for (int row = -kGutter; row < h + kGutter; ++row) {
        const int sy = std::clamp(row, 0, h - 1);
        for (int col = -kGutter; col < w + kGutter; ++col) {
            const int sx = std::clamp(col, 0, w - 1);
            const uint8_t* s = &rgba[(static_cast<size_t>(sy) * w + sx) * 4];
            uint8_t* d = &page.rgba[(static_cast<size_t>(y + row) * page.width + x + col) * 4];
            std::copy(s, s + 4, d);
        }
    }
}

// Works in one pass over the input, so the ampersands it adds are not escaped again.
std::string escapeXml(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

PackedAtlas packAtlas(const std::vector<AtlasEntry>& entries, int maxSide) {
    // Gutter and spacing on both sides make 4, so a picture 10 wide takes a cell of 14 and starts
    // 2 pixels into it.
    const int pad = 2 * (kGutter + kSpacing);
    std::vector<stbrp_rect> rects(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        rects[i].w = entries[i].picture->width() + pad;
        rects[i].h = entries[i].picture->height() + pad;
    }
    // Grow the page, alternating the wider side, until everything fits.
    int width = 64, height = 64;
    // The sides go 64x64, 128x64, 128x128, 256x128 and so on. The limit is checked before the next
    // try, and a side equal to maxSide is still allowed.
    while (!tryPack(rects, width, height)) {
        if (width > height) {
            height *= 2;
        } else {
            width *= 2;
        }
        if (width > maxSide || height > maxSide) {
            throw std::runtime_error("pictures do not fit in an atlas of " + std::to_string(maxSide) +
                                     " pixels");
        }
    }
    PackedAtlas atlas;
    atlas.page = Bitmap{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0)};
    for (const stbrp_rect& r : rects) {
        const AtlasEntry& entry = entries[static_cast<size_t>(r.id)];
        const int x = r.x + kGutter + kSpacing, y = r.y + kGutter + kSpacing;
        copyWithGutter(atlas.page, entry.picture->toRgba(), entry.picture->width(), entry.picture->height(),
                       x, y);
    }
    // The id is the index into entries, so sorting by it gives the regions in input order without
    // relying on the order the packer leaves.
    std::vector<stbrp_rect> byId = rects;
    std::sort(byId.begin(), byId.end(), [](const stbrp_rect& a, const stbrp_rect& b) { return a.id < b.id; });
    for (const stbrp_rect& r : byId) {
        const AtlasEntry& entry = entries[static_cast<size_t>(r.id)];
        atlas.regions.push_back({entry.name, r.x + kGutter + kSpacing, r.y + kGutter + kSpacing,
                                 entry.picture->width(), entry.picture->height()});
    }
    return atlas;
}

std::string atlasXml(const std::string& imagePath, const std::vector<AtlasRegion>& regions) {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml << "<TextureAtlas imagePath=\"" << escapeXml(imagePath) << "\">\n";
    for (const AtlasRegion& r : regions) {
        xml << "  <SubTexture name=\"" << escapeXml(r.name) << "\" x=\"" << r.x << "\" y=\"" << r.y
            << "\" width=\"" << r.width << "\" height=\"" << r.height << "\"/>\n";
    }
    xml << "</TextureAtlas>\n";
    return xml.str();
}

}  // namespace assetgen
