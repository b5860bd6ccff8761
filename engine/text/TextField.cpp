/*
 * Lays a text out in a box with a registered bitmap font and draws it glyph by glyph. Setters
 * store their value and call invalidate(); textBounds(), drawnFontSize(), glyphQuads() and
 * render() all begin with layout(), which works again when the layout is dirty or the registry
 * yields another font. The field holds that font weakly through layoutFont_, so code that follows
 * the glyph pointers of a layout must call layout() first, then lock the font and keep it locked
 * while reading.
 */
#include "engine/text/TextField.h"

#include "engine/display/Color.h"
#include "engine/display/Painter.h"
#include "engine/display/RenderState.h"
#include "engine/runtime/Log.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/Utf8.h"
#include "engine/textures/Texture.h"

namespace engine {

TextField::TextField(float width, float height, std::string text, std::string fontName, float fontSize,
                     std::uint32_t color)
    : text_(std::move(text)),
      fontName_(std::move(fontName)),
      color_(color & 0xFFFFFF),
      boxWidth_(width),
      boxHeight_(height) {
    options_.fontSize = fontSize;
}

void TextField::setText(std::string text) {
    // Equal text leaves the layout alone; the size, alignment and other option setters below
    // invalidate without comparing.
    if (text != text_) {
        text_ = std::move(text);
        invalidate();
    }
}

void TextField::setFontName(std::string fontName) {
    if (fontName != fontName_) {
        fontName_ = std::move(fontName);
        // Lets a new name have its own warning; otherwise a second missing font would go
        // unreported.
        missingFontLogged_ = false;
        invalidate();
    }
}

void TextField::setFontSize(float size) {
    options_.fontSize = size;
    invalidate();
}

void TextField::setHorizontalAlign(HorizontalAlign align) {
    options_.horizontalAlign = align;
    invalidate();
}

void TextField::setVerticalAlign(VerticalAlign align) {
    options_.verticalAlign = align;
    invalidate();
}

void TextField::setAutoScale(bool autoScale) {
    options_.autoScale = autoScale;
    invalidate();
}

void TextField::setWordWrap(bool wordWrap) {
    options_.wordWrap = wordWrap;
    invalidate();
}

void TextField::setKerning(bool kerning) {
    options_.kerning = kerning;
    invalidate();
}

void TextField::setBoxSize(float width, float height) {
    boxWidth_ = width;
    boxHeight_ = height;
    invalidate();
}

void TextField::setFontRegistry(const FontRegistry* registry) {
    registry_ = registry;
    invalidate();
}

std::shared_ptr<BitmapFont> TextField::resolveFont() const {
    // The font is looked up by name at each use, so one registered after the field was made is
    // picked up without the field being told.
    const FontRegistry& registry = registry_ ? *registry_ : FontRegistry::shared();
    return registry.font(fontName_);
}

const TextLayout& TextField::layout() const {
    // Looked up before the dirty test, because the registry can change while the field does not.
    // With no font now and none before, both pointers are null and count as unchanged, so a
    // missing font does not cause a new layout on every call.
    const std::shared_ptr<BitmapFont> font = resolveFont();
    // A font registered, replaced or re-placed after the last layout makes it stale.
    const bool fontChanged = font != layoutFont_.lock() || (font && font->offsetX() != layoutFontOffset_);
    if (!layoutDirty_ && !fontChanged) {
        return layout_;
    }
    layoutDirty_ = false;
    layoutFont_ = font;
    if (!font) {
        // Replaces the earlier layout, whose glyph pointers belong to a font this field no longer
        // uses.
        layout_ = TextLayout{};
        if (!missingFontLogged_ && !text_.empty()) {
            missingFontLogged_ = true;
            Log::warning("TextField", "no bitmap font named '" + fontName_ + "' is registered");
        }
        return layout_;
    }
    // setOffsetX() changes a font in place, which comparing pointers cannot show, so the offset
    // used is remembered beside the font.
    layoutFontOffset_ = font->offsetX();
    // Decoded first because glyphs are looked up by code point, not by byte: "é" is two bytes in
    // UTF-8 but one glyph.
    layout_ = layoutText(*font, decodeUtf8(text_), boxWidth_, boxHeight_, options_);
    return layout_;
}

Rectangle TextField::textBounds() const {
    const TextLayout& current = layout();
    return {current.boundsX, current.boundsY, current.boundsWidth, current.boundsHeight};
}

float TextField::drawnFontSize() const {
    const TextLayout& current = layout();
    // With no glyph placed, as for an empty text or a missing font, the layout has no size worth
    // reporting and the requested one is returned.
    return current.glyphs.empty() ? options_.fontSize : current.fontSize;
}

std::vector<TextField::GlyphQuad> TextField::glyphQuads() const {
    const TextLayout& current = layout();
    const std::shared_ptr<BitmapFont> font = layoutFont_.lock();
    std::vector<GlyphQuad> quads;
    if (!font) {
        return quads;
    }
    quads.reserve(current.glyphs.size());
    for (const PlacedGlyph& placed : current.glyphs) {
        const auto& pages = font->pages();
        const auto pageIndex = static_cast<std::size_t>(placed.glyph->page);
        GlyphQuad quad;
        // A page that is not attached yet gives a null page but still yields a quad, whereas
        // render() leaves such a glyph out. A negative page number would turn into a huge index
        // and end as null too.
        quad.page = pageIndex < pages.size() ? pages[pageIndex] : nullptr;
        // The region is in the page's own points, without the scale; the position is in the
        // field's space. Multiply the region's size by the scale to get the size on the field.
        quad.region = {placed.glyph->x, placed.glyph->y, placed.glyph->width, placed.glyph->height};
        quad.position = {placed.x, placed.y};
        quad.scale = placed.scale;
        quad.id = placed.glyph->id;
        quads.push_back(std::move(quad));
    }
    return quads;
}

std::shared_ptr<DisplayObject> TextField::hitTest(Point localPoint) {
    return hitTestRect(localPoint, {0.0f, 0.0f, boxWidth_, boxHeight_});
}

Rectangle TextField::boundsThrough(const Matrix& localToTarget) const {
    return localToTarget.transformBounds({0.0f, 0.0f, boxWidth_, boxHeight_});
}

void TextField::render(Painter& painter, const RenderState& state) const {
    const TextLayout& current = layout();
    // Held for the whole loop, so that the glyphs and pages stay alive while they are drawn.
    const std::shared_ptr<BitmapFont> font = layoutFont_.lock();
    if (!font) {
        return;
    }
    const std::uint32_t color = multiplyColors(color_, state.tint);
    for (const PlacedGlyph& placed : current.glyphs) {
        const Texture* page = font->page(placed.glyph->page);
        // The size test guards the divisions below.
        if (!page || page->width() <= 0.0f || page->height() <= 0.0f) {
            continue;
        }
        const BitmapGlyph& glyph = *placed.glyph;
        const Rectangle uv = page->texCoords();
        // The page may itself be part of a larger texture, so the glyph's share of the page is
        // mapped into the page's own coordinates. With a page 256 wide, uv.x 0.5 and uv.width 0.5,
        // a glyph at x 64 starts at 0.5 + 64 / 256 * 0.5 = 0.625. Glyph and page sizes must be in
        // the same unit for this to hold.
        const float u0 = uv.x + glyph.x / page->width() * uv.width;
        const float v0 = uv.y + glyph.y / page->height() * uv.height;
        const float u1 = uv.x + (glyph.x + glyph.width) / page->width() * uv.width;
        const float v1 = uv.y + (glyph.y + glyph.height) / page->height() * uv.height;
        const float left = placed.x;
        const float top = placed.y;
        // The scale applies to the drawn size alone: a glyph 20 wide at scale 1.5 covers 30 on the
        // field, while its texture coordinates stay the same.
        const float right = left + glyph.width * placed.scale;
        const float bottom = top + glyph.height * placed.scale;

        PaintedQuad quad;
        quad.matrix = state.matrix;
        quad.texture = page;
        quad.vertices[0] = Vertex{{left, top}, {u0, v0}, color, state.alpha};
        quad.vertices[1] = Vertex{{right, top}, {u1, v0}, color, state.alpha};
        quad.vertices[2] = Vertex{{right, bottom}, {u1, v1}, color, state.alpha};
        quad.vertices[3] = Vertex{{left, bottom}, {u0, v1}, color, state.alpha};
        painter.drawQuad(quad);
    }
}

}  // namespace engine
