#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/text/TextLayout.h"

struct SDL_Renderer;

namespace engine {

class DeviceFontLibrary;
class RootTexture;
class Texture;

// Text in a box drawn in a TrueType face (a system face such as "Verdana", see
// DeviceFontLibrary) rather than a bitmap font, so any letter a player types shows. The text is
// rasterised into one texture that is made again only when the text or its style changes; the
// colour tints that texture, so recolouring costs nothing. Without a renderer the field still
// lays out and measures (tests, logic that only needs the text's size) but draws nothing.
class DeviceTextField : public DisplayObject {
public:
    DeviceTextField(SDL_Renderer* renderer, float width, float height, std::string text,
                    std::string fontName = "Verdana", float fontSize = 12.0f, std::uint32_t color = 0x000000,
                    bool bold = false);
    static std::shared_ptr<DeviceTextField> create(SDL_Renderer* renderer, float width, float height,
                                                   std::string text, std::string fontName = "Verdana",
                                                   float fontSize = 12.0f, std::uint32_t color = 0x000000,
                                                   bool bold = false) {
        return std::make_shared<DeviceTextField>(renderer, width, height, std::move(text),
                                                 std::move(fontName), fontSize, color, bold);
    }
    ~DeviceTextField() override;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& fontName() const { return fontName_; }
    void setFontName(std::string fontName);
    float fontSize() const { return fontSize_; }
    void setFontSize(float size);
    bool bold() const { return bold_; }
    void setBold(bool bold);
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t color) {
        color_ = color & 0xFFFFFF;
        requestRedraw();
    }
    HorizontalAlign horizontalAlign() const { return horizontalAlign_; }
    void setHorizontalAlign(HorizontalAlign align);
    VerticalAlign verticalAlign() const { return verticalAlign_; }
    void setVerticalAlign(VerticalAlign align);
    // Lines longer than the box break at blanks; "\n" always breaks.
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wordWrap);

    float boxWidth() const { return boxWidth_; }
    float boxHeight() const { return boxHeight_; }
    void setBoxSize(float width, float height);

    // Pixels per point the letters are rasterised at: the screen's, so they stay sharp when the
    // stage is scaled up to the window.
    float resolution() const { return resolution_; }
    void setResolution(float pixelsPerPoint);

    // Where the drawn text lies in the field's own space (a zero rectangle for no text).
    Rectangle textBounds() const;
    // The height of one line of the face at the font size, in points (0 when no face opens).
    float lineHeight() const;
    // The rasterised text; null for no text, no usable face or no renderer.
    std::shared_ptr<Texture> texture() const;

    // Faces are looked up here; the shared library unless a test gives its own.
    void setFontLibrary(DeviceFontLibrary* library);

    std::shared_ptr<DisplayObject> hitTest(Point localPoint) override;
    void render(Painter& painter, const RenderState& state) const override;

protected:
    Rectangle boundsThrough(const Matrix& localToTarget) const override;

private:
    struct Raster;

    void invalidate() {
        dirty_ = true;
        requestRedraw();
    }
    const Raster& raster() const;
    void rasterise() const;

    SDL_Renderer* renderer_;
    std::string text_;
    std::string fontName_;
    float fontSize_;
    std::uint32_t color_;
    bool bold_;
    HorizontalAlign horizontalAlign_ = HorizontalAlign::Center;
    VerticalAlign verticalAlign_ = VerticalAlign::Center;
    bool wordWrap_ = true;
    float boxWidth_;
    float boxHeight_;
    float resolution_ = 1.0f;
    DeviceFontLibrary* library_ = nullptr;

    mutable std::unique_ptr<Raster> raster_;
    mutable bool dirty_ = true;
};

}  // namespace engine
