#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Paint.h"
#include "Shape.h"

namespace assetgen {

// An RGBA picture drawn in points: `scale` pixels per point (1 for the standard set, 2 for the
// high-definition one). Pixels are kept premultiplied in floats so that layered soft edges blend without
// banding.
class Canvas {
public:
    Canvas(int widthPx, int heightPx, float scale);
    // A canvas of `width` × `height` points.
    static Canvas ofPoints(int width, int height, float scale);

    int width() const { return width_; }
    int height() const { return height_; }
    float scale() const { return scale_; }
    float widthPoints() const { return width_ / scale_; }
    float heightPoints() const { return height_ / scale_; }

    void fill(const Shape& shape, const Paint& paint, float opacity = 1.0f);
    void stroke(const Shape& shape, float width, const Paint& paint, float opacity = 1.0f);
    // A blurred copy of the shape, `blur` points wide at its edge.
    void shadow(const Shape& shape, float dx, float dy, float blur, Color color);
    // The lit upper part of a shape: a translucent white band that fades downwards, clipped to the shape.
    void gloss(const Shape& shape, float strength = 0.45f);
    // Straight-alpha RGBA bytes, `widthPx` wide, drawn over this canvas at pixel (x, y).
    void blit(const uint8_t* rgba, int widthPx, int heightPx, int x, int y, float opacity = 1.0f);
    void blit(const Canvas& other, int x, int y, float opacity = 1.0f);
    // Colours every covered pixel with `color`, keeping its coverage (for tinted silhouettes).
    void recolor(Color color);

    // Straight-alpha RGBA bytes, row after row.
    std::vector<uint8_t> toRgba() const;
    std::vector<uint8_t> toPng() const;
    void writePng(const std::string& path) const;

    Color pixel(int x, int y) const;

private:
    void blend(int index, Color color, float coverage);

    int width_;
    int height_;
    float scale_;
    std::vector<float> pixels_;  // premultiplied r, g, b, a
};

// PNG bytes of straight-alpha RGBA pixels; identical input gives identical bytes.
std::vector<uint8_t> encodePng(const uint8_t* rgba, int width, int height);

}  // namespace assetgen
