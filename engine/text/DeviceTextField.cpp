/*
 * Draws a text as one quad that carries a picture of the whole rendered string. Setters that
 * change the picture call invalidate(), which just marks it dirty; textBounds(), lineHeight(),
 * texture() and render() all go through raster(), which makes the picture again when it is marked.
 * Rasterising works in pixels, points times resolution_, and the measures are divided back into
 * points. Colour and tint are applied when the quad is drawn, so they need no new picture.
 */
#include "engine/text/DeviceTextField.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/display/Color.h"
#include "engine/display/Painter.h"
#include "engine/display/RenderState.h"
#include "engine/render/RendererLifetimes.h"
#include "engine/render/SdlHandles.h"
#include "engine/runtime/Log.h"
#include "engine/text/DeviceFontLibrary.h"
#include "engine/textures/RootTexture.h"

namespace engine {

// The result of one rasterising, filled in the order line height, bounds, texture. Whatever stops
// the work leaves the later parts at their defaults: an empty text still has a line height, and a
// field without a renderer still has bounds.
struct DeviceTextField::Raster {
    std::shared_ptr<RootTexture> texture;
    Rectangle bounds;
    float lineHeight = 0.0f;
};

namespace {

int wrappedAlign(HorizontalAlign align) {
    switch (align) {
        case HorizontalAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case HorizontalAlign::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case HorizontalAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

// Offset of a text inside its box along one axis. For a box of 100 and a text of 40 it gives 0 at
// the start, 60 at the end and 30 in the centre. A text of 140 gives -40 at the end and -20 in the
// centre, so it sticks out of the box rather than being moved to fit.
float placeAlong(float box, float extent, bool atStart, bool atEnd) {
    if (atStart) {
        return 0.0f;
    }
    return atEnd ? box - extent : (box - extent) / 2.0f;
}

}  // namespace

// Drops everything above the low 24 bits of the colour. Nothing is rasterised here, as dirty_
// starts out true and the first reader does the work. The renderer is borrowed and must outlive
// its use by the field.
DeviceTextField::DeviceTextField(SDL_Renderer* renderer, float width, float height, std::string text,
                                 std::string fontName, float fontSize, std::uint32_t color, bool bold)
    : renderer_(renderer),
      text_(std::move(text)),
      fontName_(std::move(fontName)),
      fontSize_(fontSize),
      color_(color & 0xFFFFFF),
      bold_(bold),
      boxWidth_(width),
      boxHeight_(height) {}

// Defined here because Raster is complete only in this source file, and the unique_ptr needs the
// whole type to delete it.
DeviceTextField::~DeviceTextField() = default;

void DeviceTextField::setText(std::string text) {
    // An equal value keeps the picture, so the same text can be set on every frame at the cost of
    // a comparison.
    if (text != text_) {
        text_ = std::move(text);
        invalidate();
    }
}

void DeviceTextField::setFontName(std::string fontName) {
    if (fontName != fontName_) {
        fontName_ = std::move(fontName);
        invalidate();
    }
}

void DeviceTextField::setFontSize(float size) {
    if (size != fontSize_) {
        fontSize_ = size;
        invalidate();
    }
}

void DeviceTextField::setBold(bool bold) {
    if (bold != bold_) {
        bold_ = bold;
        invalidate();
    }
}

void DeviceTextField::setHorizontalAlign(HorizontalAlign align) {
    if (align != horizontalAlign_) {
        horizontalAlign_ = align;
        invalidate();
    }
}

void DeviceTextField::setVerticalAlign(VerticalAlign align) {
    if (align != verticalAlign_) {
        verticalAlign_ = align;
        invalidate();
    }
}

void DeviceTextField::setWordWrap(bool wordWrap) {
    if (wordWrap != wordWrap_) {
        wordWrap_ = wordWrap;
        invalidate();
    }
}

void DeviceTextField::setBoxSize(float width, float height) {
    if (width != boxWidth_ || height != boxHeight_) {
        boxWidth_ = width;
        boxHeight_ = height;
        invalidate();
    }
}

void DeviceTextField::setResolution(float pixelsPerPoint) {
    // Zero, negative values and NaN are ignored, since rasterise() divides by the resolution.
    if (pixelsPerPoint > 0.0f && pixelsPerPoint != resolution_) {
        resolution_ = pixelsPerPoint;
        invalidate();
    }
}

// Null returns the field to the shared library. A library given here is borrowed and must outlive
// its use by the field.
void DeviceTextField::setFontLibrary(DeviceFontLibrary* library) {
    library_ = library;
    invalidate();
}

const DeviceTextField::Raster& DeviceTextField::raster() const {
    if (dirty_ || !raster_) {
        // Cleared whatever rasterise() achieves, so a failed attempt counts as the result and is
        // not repeated on each frame; the next change to the field tries again.
        dirty_ = false;
        rasterise();
    }
    return *raster_;
}

void DeviceTextField::rasterise() const {
    // Starting from an empty raster means each early return below leaves no picture or bounds of
    // the previous text, and raster() has an object to return.
    raster_ = std::make_unique<Raster>();
    DeviceFontLibrary& library = library_ ? *library_ : DeviceFontLibrary::shared();
    // 12 points at a resolution of 1.5 make 18 pixels. The lower limit of 1 matters because the
    // library returns null for a size of 0 or less.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * resolution_)));
    TTF_Font* font = library.font(fontName_, pixelSize, bold_);
    if (!font) {
        return;
    }
    raster_->lineHeight = static_cast<float>(TTF_FontLineSkip(font)) / resolution_;
    if (text_.empty()) {
        return;
    }
    // The face is shared by every field of that size: set what this field needs each time.
    TTF_SetFontWrappedAlign(font, wrappedAlign(horizontalAlign_));
    // Rounded down so that a line does not pass the edge of the box: 33.5 points at 1.5 are 50.25,
    // so 50 pixels. It stays at 1 or more because 0 tells SDL_ttf to break at newlines only, which
    // is what a field without word wrap asks for.
    const auto wrapPixels =
        wordWrap_ ? static_cast<Uint32>(std::max(1.0f, std::floor(boxWidth_ * resolution_))) : 0u;
    // The letters are drawn white so that multiplying by the vertex colour gives exactly that
    // colour.
    SdlSurfacePtr surface(
        TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), SDL_Color{255, 255, 255, 255}, wrapPixels));
    if (!surface) {
        Log::warning("DeviceFont", std::string("cannot draw a text: ") + TTF_GetError());
        return;
    }
    // A surface 90 pixels wide at a resolution of 1.5 is 60 points wide; centred in a box of 100
    // it starts at 20.
    const float width = static_cast<float>(surface->w) / resolution_;
    const float height = static_cast<float>(surface->h) / resolution_;
    raster_->bounds = Rectangle{placeAlong(boxWidth_, width, horizontalAlign_ == HorizontalAlign::Left,
                                           horizontalAlign_ == HorizontalAlign::Right),
                                placeAlong(boxHeight_, height, verticalAlign_ == VerticalAlign::Top,
                                           verticalAlign_ == VerticalAlign::Bottom),
                                width, height};
    if (!renderer_) {
        return;
    }
    SdlTexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!texture) {
        Log::warning("DeviceFont", std::string("cannot upload a text: ") + SDL_GetError());
        return;
    }
    // The shape of the letters lies in the alpha channel, so without blending the quad would show
    // as a solid rectangle.
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    raster_->texture = std::make_shared<RootTexture>(std::move(texture), surface->w, surface->h, resolution_,
                                                     RendererLifetimes::of(renderer_));
}

Rectangle DeviceTextField::textBounds() const {
    return raster().bounds;
}

float DeviceTextField::lineHeight() const {
    return raster().lineHeight;
}

std::shared_ptr<Texture> DeviceTextField::texture() const {
    return raster().texture;
}

// The whole box is tested, not the drawn letters, so the empty space around a short text counts
// too.
std::shared_ptr<DisplayObject> DeviceTextField::hitTest(Point localPoint) {
    return hitTestRect(localPoint, {0.0f, 0.0f, boxWidth_, boxHeight_});
}

// Uses the box as well, so asking for bounds does not cause rasterising.
Rectangle DeviceTextField::boundsThrough(const Matrix& localToTarget) const {
    return localToTarget.transformBounds({0.0f, 0.0f, boxWidth_, boxHeight_});
}

void DeviceTextField::render(Painter& painter, const RenderState& state) const {
    const Raster& current = raster();
    if (!current.texture) {
        return;
    }
    const Rectangle& area = current.bounds;
    const std::uint32_t color = multiplyColors(color_, state.tint);
    PaintedQuad quad;
    quad.matrix = state.matrix;
    quad.texture = current.texture.get();
    // The corners run top left, top right, bottom right, bottom left, and the texture coordinates
    // from 0 to 1 cover the whole picture.
    quad.vertices[0] = Vertex{{area.left(), area.top()}, {0.0f, 0.0f}, color, state.alpha};
    quad.vertices[1] = Vertex{{area.right(), area.top()}, {1.0f, 0.0f}, color, state.alpha};
    quad.vertices[2] = Vertex{{area.right(), area.bottom()}, {1.0f, 1.0f}, color, state.alpha};
    quad.vertices[3] = Vertex{{area.left(), area.bottom()}, {0.0f, 1.0f}, color, state.alpha};
    painter.drawQuad(quad);
}

}  // namespace engine
