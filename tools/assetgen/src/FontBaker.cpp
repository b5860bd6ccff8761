/*
 * Turns a typeface into a bitmap font: a page of glyph pictures and the BMFont XML that describes
 * it. bakeFont draws each code point into its own cell, with shadow and rim beneath the face,
 * trims it, packs the pictures and writes the metrics. Cells, pictures and packed regions are
 * matched by index throughout, so their order must stay the same. setLine reads the finished
 * result back to set a sample line.
 */
#include "FontBaker.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

#include "AtlasPacker.h"
#include "Canvas.h"

namespace assetgen {

namespace {

// The part of a packed page that its regions and their gutters use: one pixel of repeated edge
// and one clear beyond each region, as the packer leaves them. The top left stays where it was.
Bitmap usedPart(const PackedAtlas& packed) {
    // A region at x 100 and 20 wide asks for width 122, which keeps columns 120 and 121 beyond its
    // last pixel.
    constexpr int kMargin = 2;
    // Starting from 1 keeps the page from having a zero side when there are no regions.
    int width = 1;
    int height = 1;
    for (const AtlasRegion& region : packed.regions) {
        width = std::max(width, region.x + region.width + kMargin);
        height = std::max(height, region.y + region.height + kMargin);
    }
    // A region near the page's edge may ask for more than exists; the copy below must not read
    // past a row.
    width = std::min(width, packed.page.width);
    height = std::min(height, packed.page.height);
    Bitmap used{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (int row = 0; row < height; ++row) {
        // Source and target rows differ in length, so each row is copied on its own.
        std::copy_n(&packed.page.rgba[static_cast<size_t>(row) * packed.page.width * 4], width * 4,
                    &used.rgba[static_cast<size_t>(row) * width * 4]);
    }
    return used;
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// The glyph drawn alone, as straight RGBA in `color`.
Bitmap renderGlyph(TTF_Font* font, uint32_t cp, Color color) {
    // Drawn in white, the glyph's colour channels become exactly `color` when multiplied below,
    // while its alpha holds the coverage.
    const SDL_Color white{255, 255, 255, 255};
    std::unique_ptr<SDL_Surface, SurfaceFree> surface(TTF_RenderGlyph32_Blended(font, cp, white));
    if (!surface) {
        // The empty bitmap tells bakeFont that this code point has no image, and it then draws
        // nothing into the cell.
        return {};
    }
    // RGBA32 means the bytes lie in memory as r, g, b, a on any byte order, which the indexing
    // below relies on.
    std::unique_ptr<SDL_Surface, SurfaceFree> rgba(
        SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
    Bitmap out{rgba->w, rgba->h, std::vector<uint8_t>(static_cast<size_t>(rgba->w) * rgba->h * 4)};
    for (int y = 0; y < rgba->h; ++y) {
        // SDL may pad rows, so the source advances by pitch while the output is tightly packed.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            uint8_t* o = &out.rgba[(static_cast<size_t>(y) * rgba->w + x) * 4];
            o[0] = static_cast<uint8_t>(std::lround(row[x * 4] * color.r));
            o[1] = static_cast<uint8_t>(std::lround(row[x * 4 + 1] * color.g));
            o[2] = static_cast<uint8_t>(std::lround(row[x * 4 + 2] * color.b));
            // Coverage is scaled by the colour's alpha: 200 at alpha 0.5 becomes 100.
            o[3] = static_cast<uint8_t>(std::lround(row[x * 4 + 3] * color.a));
        }
    }
    return out;
}

// Metrics of one glyph until packing is done. `picture` is borrowed from the list of pictures and
// stays null until that list is complete.
struct GlyphCell {
    uint32_t id = 0;
    Canvas* picture = nullptr;
    int xoffset = 0, yoffset = 0, xadvance = 0;
};

// The smallest rectangle holding every pixel with any coverage; empty cells keep one clear pixel.
void trimmedBox(const Canvas& c, int& x0, int& y0, int& x1, int& y1) {
    // The box starts inside out, so the first covered pixel sets all four sides; x1 still at -1
    // afterwards means none was found.
    x0 = c.width();
    y0 = c.height();
    x1 = -1;
    y1 = -1;
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            // An alpha of 1/255 or less counts as clear.
            if (c.pixel(x, y).a > 1.0f / 255) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0) {
        // Both corners are inclusive, so all zeros is a box of one pixel. A space therefore still
        // gets a picture and an entry in the font.
        x0 = y0 = x1 = y1 = 0;
    }
}

}  // namespace

std::vector<uint32_t> codepoints(const std::string& utf8) {
    std::vector<uint32_t> out;
    std::set<uint32_t> seen;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = utf8[i];
        // The lead byte alone decides the sequence length. The input is taken to be valid UTF-8;
        // stray continuation bytes are not rejected.
        const int bytes = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte. For C3 A9 it leaves 3, and the loop
        // makes (3 << 6) | 29 hex, which is E9, the code point of é.
        uint32_t cp = bytes == 1 ? c : c & (0x3F >> (bytes - 1));
        // The second condition stops a sequence cut off at the end of the text from reading past
        // it.
        for (int k = 1; k < bytes && i + k < utf8.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += static_cast<size_t>(bytes);
        // The set only answers whether a code point is new; the vector keeps the order of first
        // appearance.
        if (seen.insert(cp).second) {
            out.push_back(cp);
        }
    }
    return out;
}

// Each character is looked up by scanning the font's glyphs. One that the font lacks adds no width
// and doesn't move the pen. Kerning is not applied.
Bitmap setLine(const BakedFont& font, const std::u32string& text) {
    int width = 8;
    for (const char32_t c : text) {
        for (const BakedGlyph& g : font.glyphs) {
            if (g.id == c) {
                width += g.xadvance;
            }
        }
    }
    Canvas line(width + 16, font.lineHeight + 8, 1);
    int pen = 4;
    for (const char32_t c : text) {
        for (const BakedGlyph& g : font.glyphs) {
            if (g.id != c) {
                continue;
            }
            // blit expects rows without gaps, so the glyph is first cut out of the wider page into
            // a buffer of its own.
            std::vector<uint8_t> part(static_cast<size_t>(g.width) * g.height * 4);
            for (int y = 0; y < g.height; ++y) {
                std::copy_n(&font.page.rgba[(static_cast<size_t>(g.y + y) * font.page.width + g.x) * 4],
                            g.width * 4, &part[static_cast<size_t>(y) * g.width * 4]);
            }
            // Offsets shift only the picture; the pen moves by xadvance alone. The 4 is the margin
            // that `pen` also starts with, leaving room for negative offsets.
            line.blit(part.data(), g.width, g.height, pen + g.xoffset, 4 + g.yoffset);
            pen += g.xadvance;
        }
    }
    return Bitmap{line.width(), line.height(), line.toRgba()};
}

BakedFont bakeFont(FontLibrary& fonts, const FontSpec& spec, const std::string& glyphs, float scale) {
    const int px = static_cast<int>(std::lround(spec.size * scale));
    const bool stroke = spec.style == "shadowStroke";
    // True for "shadowStroke" as well, so a stroked font has both effects.
    const bool shadow = spec.style != "plain";
    // Effects are sized in whole standard-definition pixels, so the high-definition set is exactly twice as
    // wide.
    const int unit = static_cast<int>(std::lround(scale));
    // Rounding happens before scaling: size 20 at 0.08 gives 1.6, so 2 pixels at scale 1 and 4 at
    // scale 2. Rounding 40 × 0.08 directly would give 3 and break the doubling. The minimum of 1
    // keeps small fonts from losing their rim.
    const int outline =
        stroke ? unit * std::max(
                            1, static_cast<int>(std::lround(spec.size * spec.params.value("stroke", 0.08f))))
               : 0;
    const int shadowDy =
        shadow ? unit * std::max(
                            1, static_cast<int>(std::lround(spec.size * spec.params.value("shadow", 0.06f))))
               : 0;
    // Room the game's glyph-offset fix takes back, so fixed text lands where its box says.
    const int shift = static_cast<int>(std::lround(spec.params.value("xShift", 0.0f) * scale));
    TTF_Font* body = fonts.font(spec.typeface, px);
    // The rim comes from a second handle of the same face and size, so `body` keeps metrics free
    // of the outline.
    TTF_Font* rim = stroke ? fonts.font(spec.typeface, px, outline) : nullptr;
    const Color ink = Color::parse(spec.params.value("strokeColor", std::string("#2a1d4a")));
    const Color shade{0, 0, 0, spec.params.value("shadowAlpha", 0.5f)};

    std::vector<Canvas> pictures;
    std::vector<GlyphCell> cells;
    // The byte count is never less than the number of code points, so the canvases are not moved
    // as the list grows.
    pictures.reserve(glyphs.size());
    for (const uint32_t cp : codepoints(glyphs)) {
        // A code point the typeface lacks gets no cell, so the font can hold fewer glyphs than
        // were asked for.
        if (!TTF_GlyphIsProvided32(body, cp)) {
            continue;
        }
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        TTF_GlyphMetrics32(body, cp, &minx, &maxx, &miny, &maxy, &advance);
        const Bitmap face = renderGlyph(body, cp, Color{1, 1, 1, 1});
        // Each glyph cell: the line-high glyph at (outline, outline), its rim around it, its shadow below.
        const int cellW = std::max(1, face.width) + 2 * outline;
        const int cellH = std::max(1, face.height) + 2 * outline + shadowDy;
        Canvas cell(cellW, cellH, 1);
        if (!face.empty()) {
            if (stroke) {
                const Bitmap ring = renderGlyph(rim, cp, ink);
                // The shadow is cast by the wider rim glyph, not by the face. Drawing runs shadow,
                // ring, face, since each must cover the one before.
                const Bitmap ringShadow = renderGlyph(rim, cp, shade);
                if (shadow) {
                    cell.blit(ringShadow.rgba.data(), ringShadow.width, ringShadow.height, 0, shadowDy);
                }
                cell.blit(ring.rgba.data(), ring.width, ring.height, 0, 0);
            } else if (shadow) {
                const Bitmap faceShadow = renderGlyph(body, cp, shade);
                cell.blit(faceShadow.rgba.data(), faceShadow.width, faceShadow.height, 0, shadowDy);
            }
            cell.blit(face.rgba.data(), face.width, face.height, outline, outline);
        }
        int x0, y0, x1, y1;
        trimmedBox(cell, x0, y0, x1, y1);
        Canvas trimmed(x1 - x0 + 1, y1 - y0 + 1, 1);
        {
            // The trimmed part goes through straight-alpha bytes because blit takes those, not the
            // canvas's premultiplied floats.
            const std::vector<uint8_t> rgba = cell.toRgba();
            std::vector<uint8_t> part(static_cast<size_t>(trimmed.width()) * trimmed.height() * 4);
            for (int y = 0; y < trimmed.height(); ++y) {
                std::copy_n(&rgba[(static_cast<size_t>(y0 + y) * cellW + x0) * 4], trimmed.width() * 4,
                            &part[static_cast<size_t>(y) * trimmed.width() * 4]);
            }
            trimmed.blit(part.data(), trimmed.width(), trimmed.height(), 0, 0);
        }
        pictures.push_back(std::move(trimmed));
        // Offsets undo the trimming and the rim's margin: with outline 4 and the first covered
        // column at 1, xoffset is -3 before the shift, so the rim reaches left of the pen and the
        // face stays in place. A stroked glyph advances by one extra outline width to make room
        // for its rim.
        cells.push_back({cp, nullptr, x0 - outline + shift, y0 - outline, advance + (stroke ? outline : 0)});
    }
    std::vector<AtlasEntry> entries;
    for (size_t i = 0; i < cells.size(); ++i) {
        // Addresses are taken only now that `pictures` has stopped growing; a reallocation would
        // leave them dangling.
        cells[i].picture = &pictures[i];
        entries.push_back({std::to_string(cells[i].id), &pictures[i]});
    }
    PackedAtlas packed = packAtlas(entries, 2048);
    // Must come before the XML is written, since scaleW and scaleH are read from the cut page.
    // Region positions stay valid because only the right and bottom are removed.
    packed.page = usedPart(packed);

    // The rim adds a margin above and below the line but only the upper one moves the baseline.
    const int lineHeight = TTF_FontLineSkip(body) + 2 * outline;
    const int base = TTF_FontAscent(body) + outline;
    std::ostringstream fnt;
    fnt << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<font>\n";
    fnt << "  <info face=\"" << spec.face << "\" size=\"" << px << "\" bold=\""
        << (spec.typeface == "display" ? 1 : 0)
        << "\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" smooth=\"1\" aa=\"1\" "
           "padding=\"0,0,0,0\""
        << " spacing=\"0,0\" outline=\"" << outline << "\"/>\n";
    fnt << "  <common lineHeight=\"" << lineHeight << "\" base=\"" << base << "\" scaleW=\""
        << packed.page.width << "\" scaleH=\"" << packed.page.height << "\" pages=\"1\" packed=\"0\"/>\n";
    fnt << "  <pages>\n    <page id=\"0\" file=\"" << spec.face << ".png\"/>\n  </pages>\n";
    fnt << "  <chars count=\"" << cells.size() << "\">\n";
    for (size_t i = 0; i < cells.size(); ++i) {
        // Region i belongs to cell i because the entries were handed to the packer in cell order.
        const AtlasRegion& r = packed.regions[i];
        fnt << "    <char id=\"" << cells[i].id << "\" x=\"" << r.x << "\" y=\"" << r.y << "\" width=\""
            << r.width << "\" height=\"" << r.height << "\" xoffset=\"" << cells[i].xoffset << "\" yoffset=\""
            << cells[i].yoffset << "\" xadvance=\"" << cells[i].xadvance << "\" page=\"0\" chnl=\"15\"/>\n";
    }
    fnt << "  </chars>\n";
    // Collected apart from the main text because the count has to be written before the pairs.
    std::ostringstream kerning;
    int kerningCount = 0;
    for (uint32_t a = 'A'; a <= 'z'; ++a) {
        for (uint32_t b = 'A'; b <= 'z'; ++b) {
            // The range from 'A' to 'z' also holds six punctuation marks between the two
            // alphabets; they are skipped here.
            if (!std::isalpha(static_cast<int>(a)) || !std::isalpha(static_cast<int>(b))) {
                continue;
            }
            const int amount = TTF_GetFontKerningSizeGlyphs32(body, a, b);
            if (amount != 0) {
                kerning << "    <kerning first=\"" << a << "\" second=\"" << b << "\" amount=\"" << amount
                        << "\"/>\n";
                ++kerningCount;
            }
        }
    }
    fnt << "  <kernings count=\"" << kerningCount << "\">\n" << kerning.str() << "  </kernings>\n</font>\n";
    // The page is moved out only after its last use above; the regions remain in `packed` for the
    // loop below.
    BakedFont baked{fnt.str(), std::move(packed.page), {}, lineHeight};
    for (size_t i = 0; i < cells.size(); ++i) {
        const AtlasRegion& r = packed.regions[i];
        baked.glyphs.push_back({cells[i].id, r.x, r.y, r.width, r.height, cells[i].xoffset, cells[i].yoffset,
                                cells[i].xadvance});
    }
    return baked;
}

}  // namespace assetgen
