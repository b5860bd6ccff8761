/*
 * Rasterises shapes, given by their distance in points, onto a grid of float pixels and exports
 * the result as 8-bit RGBA or PNG. pixels_ holds colour already multiplied by alpha, while Color
 * values and the bytes going in and out carry straight alpha. fill, shadow and blit clip to the
 * canvas and mix pixels in through blend; stroke and gloss build a new shape and hand it to fill.
 * pixel and toRgba divide the alpha out again.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include <stb_image_write.h>

namespace assetgen {

namespace {

float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The PNG writer's output callback: context is the vector to extend, and appending lets the data
// arrive in several pieces.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

Canvas::Canvas(int widthPx, int heightPx, float scale)
    : width_(widthPx),
      height_(heightPx),
      scale_(scale),
      pixels_(static_cast<size_t>(widthPx) * heightPx * 4, 0.0f) {
    if (widthPx <= 0 || heightPx <= 0) {
        throw std::invalid_argument("canvas size must be positive");
    }
}

// Sizes are rounded to whole pixels, so 33 points at a scale of 1.5 (49.5) become 50.
Canvas Canvas::ofPoints(int width, int height, float scale) {
    return Canvas(static_cast<int>(std::lround(width * scale)), static_cast<int>(std::lround(height * scale)),
                  scale);
}

// Puts the colour over what is already there. The index is not checked, so callers clip first.
// White at alpha 0.5 over opaque black gives 0.5 in each colour channel and an alpha of 0.5 + 1 *
// 0.5 = 1.
void Canvas::blend(int index, Color color, float coverage) {
    const float a = color.a * coverage;
    if (a <= 0) {
        return;
    }
    float* p = &pixels_[static_cast<size_t>(index) * 4];
    const float keep = 1 - a;
    p[0] = color.r * a + p[0] * keep;
    p[1] = color.g * a + p[1] * keep;
    p[2] = color.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
}

void Canvas::fill(const Shape& shape, const Paint& paint, float opacity) {
    const Bounds& b = shape.bounds();
    // The extra pixel on each side leaves room for the soft edge, which reaches slightly past the
    // shape's bounds.
    const int x0 = std::max(0, static_cast<int>(std::floor(b.left * scale_)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(b.top * scale_)) - 1);
    const int x1 = std::min(width_, static_cast<int>(std::ceil(b.right * scale_)) + 1);
    const int y1 = std::min(height_, static_cast<int>(std::ceil(b.bottom * scale_)) + 1);
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            const float x = (px + 0.5f) / scale_, y = (py + 0.5f) / scale_;
            // Distance is negative inside the shape and is turned from points into pixels here.
            // Coverage is 0.5 on the outline, 1 from half a pixel inside and 0 from half a pixel
            // outside, so edges are equally sharp at any scale.
            const float coverage = std::clamp(0.5f - shape.distance(x, y) * scale_, 0.0f, 1.0f);
            if (coverage > 0) {
                blend(py * width_ + px, paint.at(x, y), coverage * opacity);
            }
        }
    }
}

void Canvas::stroke(const Shape& shape, float width, const Paint& paint, float opacity) {
    fill(shape.outline(width), paint, opacity);
}

void Canvas::shadow(const Shape& shape, float dx, float dy, float blur, Color color) {
    const Shape moved = shape.moved(dx, dy);
    // Coverage reaches 0 at a distance of blur, so growing the bounds by that much loses nothing.
    const Bounds b = moved.bounds().grow(blur);
    const int x0 = std::max(0, static_cast<int>(std::floor(b.left * scale_)));
    const int y0 = std::max(0, static_cast<int>(std::floor(b.top * scale_)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(b.right * scale_)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(b.bottom * scale_)));
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            const float x = (px + 0.5f) / scale_, y = (py + 0.5f) / scale_;
            // Falls from 1 at blur inside the outline through 0.5 on it to 0 at blur outside. blur
            // has to be above 0, as smoothstep divides by the span. The inside is filled too, so a
            // shadow belongs before its shape.
            const float coverage = 1 - smoothstep(-blur, blur, moved.distance(x, y));
            blend(py * width_ + px, color, coverage);
        }
    }
}

void Canvas::gloss(const Shape& shape, float strength) {
    const Bounds& b = shape.bounds();
    const float mid = b.top + (b.bottom - b.top) * 0.5f;
    // The highlight is inset by 6% of the height and cut at the middle: a shape 100 high is inset
    // by 6, and the white fades from strength at the top to 0.05 at 50.
    const Shape upper = shape.inflate(-(b.bottom - b.top) * 0.06f)
                            .intersect(Shape::rect(b.left, b.top, b.right - b.left, mid - b.top));
    fill(upper, Paint::vertical(Color{1, 1, 1, strength}, Color{1, 1, 1, 0.05f}, b.top, mid));
}

// Copies pixel for pixel, with x and y in pixels and no scaling. Positions may be negative, since
// whatever falls outside is skipped.
void Canvas::blit(const uint8_t* rgba, int widthPx, int heightPx, int x, int y, float opacity) {
    for (int row = 0; row < heightPx; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= height_) {
            continue;
        }
        for (int col = 0; col < widthPx; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= width_) {
                continue;
            }
            const uint8_t* s = rgba + (static_cast<size_t>(row) * widthPx + col) * 4;
            blend(ty * width_ + tx, Color{s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f, s[3] / 255.0f},
                  opacity);
        }
    }
}

void Canvas::blit(const Canvas& other, int x, int y, float opacity) {
    // Going through bytes rounds the other canvas to 8 bits per channel.
    const std::vector<uint8_t> rgba = other.toRgba();
    blit(rgba.data(), other.width_, other.height_, x, y, opacity);
}

// Alpha stays as it is, so the drawing keeps its outline and soft edges. The alpha of the given
// colour is not used.
void Canvas::recolor(Color color) {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        const float a = pixels_[i + 3];
        pixels_[i] = color.r * a;
        pixels_[i + 1] = color.g * a;
        pixels_[i + 2] = color.b * a;
    }
}

Color Canvas::pixel(int x, int y) const {
    const float* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    if (p[3] <= 0) {
        return {0, 0, 0, 0};
    }
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

std::vector<uint8_t> Canvas::toRgba() const {
    std::vector<uint8_t> out(pixels_.size());
    auto toByte = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        const float a = pixels_[i + 3];
        // An alpha this small would round to the byte 0 anyway (255 / 512 is just under 0.5), and
        // leaving here also avoids dividing by zero.
        if (a <= 1.0f / 512) {
            out[i] = out[i + 1] = out[i + 2] = out[i + 3] = 0;
            continue;
        }
        out[i] = toByte(pixels_[i] / a);
        out[i + 1] = toByte(pixels_[i + 1] / a);
        out[i + 2] = toByte(pixels_[i + 2] / a);
        out[i + 3] = toByte(a);
    }
    return out;
}

std::vector<uint8_t> Canvas::toPng() const {
    const std::vector<uint8_t> rgba = toRgba();
    return encodePng(rgba.data(), width_, height_);
}

void Canvas::writePng(const std::string& path) const {
    // Encoding comes before the file is opened, so an encoding failure leaves an existing file
    // untouched.
    const std::vector<uint8_t> png = toPng();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A file that could not be opened also ends up here, because writing to a failed stream leaves
    // it failed.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::vector<uint8_t> encodePng(const uint8_t* rgba, int width, int height) {
    std::vector<uint8_t> png;
    // This is a global of the PNG library, so it is set before each encoding and also affects
    // other users of the library in the program.
    stbi_write_png_compression_level = 6;
    if (stbi_write_png_to_func(appendBytes, &png, width, height, 4, rgba, width * 4) == 0) {
        throw std::runtime_error("PNG encoding failed");
    }
    return png;
}

}  // namespace assetgen
