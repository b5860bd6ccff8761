/*
 * Turns a BMFont XML description into glyph metrics, kerning amounts and page file names, with
 * every length divided by the texture scale so that layout can work in points. parse() checks the
 * scale, the XML and the header values first and gives up at the first problem, then reads pages,
 * glyphs and kernings in that order. The page pictures arrive later through setPages(); until then
 * page() answers null, while glyph() and kerning() already work.
 */
#include "engine/text/BitmapFont.h"

#include <pugixml.hpp>

#include <cmath>

namespace engine {

namespace {

// Writes the message only when there is somewhere to put it, so parse() may be called with a null
// error pointer.
bool fail(std::string* error, std::string message) {
    if (error) {
        *error = std::move(message);
    }
    return false;
}

}  // namespace

std::optional<BitmapFont> BitmapFont::parse(std::string_view xml, float textureScale, std::string* error) {
    // The negated comparison also refuses NaN, which a plain "<= 0" would let through. An infinite
    // scale would shrink every metric to 0.
    if (!(textureScale > 0) || !std::isfinite(textureScale)) {
        fail(error, "font texture scale must be positive");
        return std::nullopt;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        fail(error, std::string("font description is not XML: ") + parsed.description() + " at offset " +
                        std::to_string(parsed.offset));
        return std::nullopt;
    }
    const pugi::xml_node root = document.child("font");
    const pugi::xml_node info = root.child("info");
    const pugi::xml_node common = root.child("common");
    // pugixml answers a lookup on a missing node with an empty node, so all three can be fetched
    // first and tested together.
    if (!root || !info || !common) {
        fail(error, "font description lacks <font>, <info> or <common>");
        return std::nullopt;
    }
    BitmapFont font;
    font.face_ = info.attribute("face").as_string();
    if (font.face_.empty()) {
        fail(error, "font description has no face name");
        return std::nullopt;
    }
    // At a texture scale of 2 the factor is 0.5, so a glyph 30 pixels wide becomes 15 points.
    const float scale = 1.0f / textureScale;
    // Sizes in BMFont files may be negative (a "match char height" flag); only the magnitude counts.
    font.size_ = std::fabs(info.attribute("size").as_float()) * scale;
    font.lineHeight_ = common.attribute("lineHeight").as_float() * scale;
    font.baseline_ = common.attribute("base").as_float() * scale;
    // A missing attribute reads as 0, so this refuses absent values as well as zero ones.
    if (!(font.size_ > 0) || !(font.lineHeight_ > 0)) {
        fail(error, "font '" + font.face_ + "' has no size or line height");
        return std::nullopt;
    }
    // Pages must be read before the glyphs, whose page numbers are checked against this list. A
    // page's place in the list is its order in the document; its id attribute is not read.
    for (const pugi::xml_node page : root.child("pages").children("page")) {
        font.pageFiles_.emplace_back(page.attribute("file").as_string());
    }
    for (const pugi::xml_node node : root.child("chars").children("char")) {
        BitmapGlyph glyph;
        glyph.id = static_cast<char32_t>(node.attribute("id").as_uint());
        glyph.x = node.attribute("x").as_float() * scale;
        glyph.y = node.attribute("y").as_float() * scale;
        glyph.width = node.attribute("width").as_float() * scale;
        glyph.height = node.attribute("height").as_float() * scale;
        glyph.xOffset = node.attribute("xoffset").as_float() * scale;
        glyph.yOffset = node.attribute("yoffset").as_float() * scale;
        glyph.xAdvance = node.attribute("xadvance").as_float() * scale;
        glyph.page = node.attribute("page").as_int();
        if (glyph.page < 0 || static_cast<std::size_t>(glyph.page) >= font.pageFiles_.size()) {
            continue;  // a glyph on a page that does not exist could never be drawn
        }
        // When an id occurs twice, the later glyph replaces the earlier one.
        font.glyphs_[glyph.id] = glyph;
    }
    for (const pugi::xml_node node : root.child("kernings").children("kerning")) {
        const auto first = static_cast<char32_t>(node.attribute("first").as_uint());
        const auto second = static_cast<char32_t>(node.attribute("second").as_uint());
        // The key is ordered: an amount for "A" then "V" says nothing about "V" then "A". A
        // repeated pair keeps the last amount.
        font.kernings_[{first, second}] = node.attribute("amount").as_float() * scale;
    }
    return font;
}

const Texture* BitmapFont::page(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= pages_.size()) {
        return nullptr;
    }
    return pages_[static_cast<std::size_t>(index)].get();
}

const BitmapGlyph* BitmapFont::glyph(char32_t id) const {
    const auto it = glyphs_.find(id);
    // The pointer leads into the font's own map, so it must not be used after the font is gone.
    return it == glyphs_.end() ? nullptr : &it->second;
}

float BitmapFont::kerning(char32_t first, char32_t second) const {
    const auto it = kernings_.find({first, second});
    return it == kernings_.end() ? 0.0f : it->second;
}

}  // namespace engine
