#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/text/TextLayout.h"

namespace engine {

class BitmapFont;
class FontRegistry;
class Texture;

// Text in a box, drawn in a registered bitmap font scaled to the font size. The box is the
// field's extent: it hits touches and gives the bounds whatever the text covers. A font that is
// not registered draws nothing (and logs once), never crashes.
class TextField : public DisplayObject {
public:
    // One drawn letter: the page picture it comes from, its rectangle on that page (points), and
    // where it lies in the field at what scale.
    struct GlyphQuad {
        std::shared_ptr<Texture> page;
        Rectangle region;
        Point position;
        float scale = 1.0f;
        char32_t id = 0;
    };

    TextField(float width, float height, std::string text, std::string fontName, float fontSize = 12.0f,
              std::uint32_t color = 0x000000);
    static std::shared_ptr<TextField> create(float width, float height, std::string text,
                                             std::string fontName, float fontSize = 12.0f,
                                             std::uint32_t color = 0x000000) {
        return std::make_shared<TextField>(width, height, std::move(text), std::move(fontName), fontSize,
                                           color);
    }

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& fontName() const { return fontName_; }
    void setFontName(std::string fontName);
    float fontSize() const { return options_.fontSize; }
    void setFontSize(float size);
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t color) {
        color_ = color & 0xFFFFFF;
        requestRedraw();
    }
    HorizontalAlign horizontalAlign() const { return options_.horizontalAlign; }
    void setHorizontalAlign(HorizontalAlign align);
    VerticalAlign verticalAlign() const { return options_.verticalAlign; }
    void setVerticalAlign(VerticalAlign align);
    bool autoScale() const { return options_.autoScale; }
    void setAutoScale(bool autoScale);
    bool wordWrap() const { return options_.wordWrap; }
    void setWordWrap(bool wordWrap);
    bool kerning() const { return options_.kerning; }
    void setKerning(bool kerning);

    float boxWidth() const { return boxWidth_; }
    float boxHeight() const { return boxHeight_; }
    void setBoxSize(float width, float height);

    // Where the drawn letters lie in the field's own space (a zero rectangle for no letters).
    Rectangle textBounds() const;
    // The size the text is drawn at, below fontSize() when auto-scale shrank it.
    float drawnFontSize() const;
    std::vector<GlyphQuad> glyphQuads() const;

    // Fonts are looked up here; the shared registry unless a test gives its own.
    void setFontRegistry(const FontRegistry* registry);

    std::shared_ptr<DisplayObject> hitTest(Point localPoint) override;
    void render(Painter& painter, const RenderState& state) const override;

protected:
    Rectangle boundsThrough(const Matrix& localToTarget) const override;

private:
    const TextLayout& layout() const;
    std::shared_ptr<BitmapFont> resolveFont() const;
    void invalidate() {
        layoutDirty_ = true;
        requestRedraw();
    }

    std::string text_;
    std::string fontName_;
    std::uint32_t color_;
    float boxWidth_;
    float boxHeight_;
    TextLayoutOptions options_;
    const FontRegistry* registry_ = nullptr;

    mutable TextLayout layout_;
    mutable bool layoutDirty_ = true;
    mutable std::weak_ptr<BitmapFont> layoutFont_;
    mutable float layoutFontOffset_ = 0.0f;
    mutable bool missingFontLogged_ = false;
};

}  // namespace engine
