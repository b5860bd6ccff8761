/*
 * Renders captions and emoji with SDL_ttf, copies the result into a tightly packed RGBA bitmap and
 * blits it onto a canvas. Positions and sizes arrive in points and become pixels through the
 * canvas scale. A caption is layered from back to front: shadow, outline, then body. A failed
 * rendering travels up as an empty bitmap.
 */
#include "TextPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace assetgen {

namespace {

// Lets unique_ptr release surfaces through SDL_FreeSurface on every return path.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// RGBA32 puts the bytes in memory as R, G, B, A on any byte order. The caller keeps ownership of
// the surface passed in; only the converted copy is freed here.
Bitmap toBitmap(SDL_Surface* rendered) {
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        return {};
    }
    Bitmap out{rgba->w, rgba->h, std::vector<uint8_t>(static_cast<size_t>(rgba->w) * rgba->h * 4)};
    for (int y = 0; y < rgba->h; ++y) {
        // A surface row may be padded beyond width * 4 bytes, so rows are found by pitch and
        // copied one at a time.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        std::copy(row, row + rgba->w * 4, out.rgba.begin() + static_cast<ptrdiff_t>(y) * rgba->w * 4);
    }
    return out;
}

}  // namespace

// Draws in white and then multiplies each channel, so a factor of 0.5 turns 255 into 128.
// Components must lie in 0..1 to fit a byte. The text is copied because a string_view need not end
// in a null, which SDL_ttf requires.
Bitmap TextPainter::render(TTF_Font* font, std::string_view text, Color color) {
    const std::string owned(text);
    const SDL_Color white{255, 255, 255, 255};
    SurfacePtr surface(TTF_RenderUTF8_Blended(font, owned.c_str(), white));
    if (!surface) {
        return {};
    }
    Bitmap bitmap = toBitmap(surface.get());
    for (size_t i = 0; i < bitmap.rgba.size(); i += 4) {
        bitmap.rgba[i] = static_cast<uint8_t>(std::lround(bitmap.rgba[i] * color.r));
        bitmap.rgba[i + 1] = static_cast<uint8_t>(std::lround(bitmap.rgba[i + 1] * color.g));
        bitmap.rgba[i + 2] = static_cast<uint8_t>(std::lround(bitmap.rgba[i + 2] * color.b));
        bitmap.rgba[i + 3] = static_cast<uint8_t>(std::lround(bitmap.rgba[i + 3] * color.a));
    }
    return bitmap;
}

void TextPainter::drawCentered(Canvas& canvas, std::string_view text, const TextStyle& style, float cx,
                               float cy, float maxWidth) {
    float size = style.size;
    // Measure at the wanted size and shrink once to fit.
    {
        TTF_Font* probe =
            fonts_.font(style.face, std::max(1, static_cast<int>(std::lround(size * canvas.scale()))));
        int w = 0, h = 0;
        TTF_SizeUTF8(probe, std::string(text).c_str(), &w, &h);
        // The outline adds to both sides, so it counts twice towards the width.
        const float widthPoints = w / canvas.scale() + 2 * style.outline;
        if (maxWidth > 0 && widthPoints > maxWidth) {
            // Text 120 points wide with a limit of 100 goes from size 24 to 20.
            size *= maxWidth / widthPoints;
        }
    }
    const int px = std::max(1, static_cast<int>(std::lround(size * canvas.scale())));
    // The outline shrinks with the text: 3 points at size 24 become 2.5 at size 20, or 5 pixels at
    // a scale of 2.
    const int outlinePx = static_cast<int>(std::lround(style.outline * size / style.size * canvas.scale()));
    TTF_Font* font = fonts_.font(style.face, px);
    const Bitmap body = render(font, text, style.color);
    // Returns before the shadow or outline is drawn, so a failed body leaves the canvas untouched.
    if (body.empty()) {
        return;
    }
    const int x = static_cast<int>(std::lround(cx * canvas.scale() - body.width / 2.0f));
    const int y = static_cast<int>(std::lround(cy * canvas.scale() - body.height / 2.0f));
    if (outlinePx > 0) {
        // The outlined face extends the text by outlinePx on each side, hence the shifted origin.
        // The shadow uses the same face and can therefore share the rim's dimensions.
        const Bitmap rim = render(fonts_.font(style.face, px, outlinePx), text, style.outlineColor);
        if (style.shadowDy > 0) {
            const int dy = static_cast<int>(std::lround(style.shadowDy * canvas.scale()));
            canvas.blit(render(fonts_.font(style.face, px, outlinePx), text, style.shadowColor).rgba.data(),
                        rim.width, rim.height, x - outlinePx, y - outlinePx + dy);
        }
        canvas.blit(rim.rgba.data(), rim.width, rim.height, x - outlinePx, y - outlinePx);
    } else if (style.shadowDy > 0) {
        const int dy = static_cast<int>(std::lround(style.shadowDy * canvas.scale()));
        const Bitmap shade = render(font, text, style.shadowColor);
        canvas.blit(shade.rgba.data(), shade.width, shade.height, x, y + dy);
    }
    canvas.blit(body.rgba.data(), body.width, body.height, x, y);
}

// Draws nothing when it returns false. Only the first code point is checked against the font, but
// the whole string is rendered, so sequences of several code points stay together.
bool TextPainter::drawEmoji(Canvas& canvas, std::string_view emoji, float cx, float cy, float size) {
    // The colour emoji face holds one bitmap strike; SDL_ttf picks it and we scale the result down.
    TTF_Font* font = fonts_.font("emoji", 109);
    const std::string owned(emoji);
    int codepointCount = 0;
    Uint32 first = 0;
    for (size_t i = 0; i < owned.size();) {
        const unsigned char c = owned[i];
        // The lead byte gives the length, and the mask keeps its payload bits: F0 9F 98 80 has 4
        // bytes, starts from 0 and builds up to 0x1F600.
        const int bytes = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        Uint32 cp = bytes == 1 ? c : c & (0x3F >> (bytes - 1));
        for (int k = 1; k < bytes && i + k < owned.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(owned[i + k]) & 0x3F);
        }
        if (codepointCount++ == 0) {
            first = cp;
        }
        i += static_cast<size_t>(bytes);
    }
    if (!TTF_GlyphIsProvided32(font, first)) {
        return false;
    }
    const SDL_Color white{255, 255, 255, 255};
    SurfacePtr surface(TTF_RenderUTF8_Blended(font, owned.c_str(), white));
    if (!surface) {
        return false;
    }
    const Bitmap strike = toBitmap(surface.get());
    // Height is fixed by the request and width follows the strike's proportions: 136 by 128 at 64
    // high becomes 68 wide. Both stay at least one pixel.
    const int h = std::max(1, static_cast<int>(std::lround(size * canvas.scale())));
    const int w =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(strike.width) * h / strike.height)));
    const Bitmap scaled = strike.resized(w, h);
    canvas.blit(scaled.rgba.data(), w, h, static_cast<int>(std::lround(cx * canvas.scale() - w / 2.0f)),
                static_cast<int>(std::lround(cy * canvas.scale() - h / 2.0f)));
    return true;
}

}  // namespace assetgen
