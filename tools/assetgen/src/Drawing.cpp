/*
 * Draws raised shapes, coins and stars by painting layers from back to front: shadow, full shape
 * in the rim colour, smaller shape with the gradient, then highlights. The rim is simply what the
 * inset layer leaves uncovered, so the order of the fills matters.
 */
#include "Drawing.h"

namespace assetgen {

void bevel(Canvas& canvas, const Shape& shape, Color base, const BevelStyle& style) {
    const Bounds& b = shape.bounds();
    if (style.shadowBlur > 0) {
        canvas.shadow(shape, 0, style.shadowDy, style.shadowBlur, Color{0, 0, 0, 0.35f});
    }
    if (style.rim > 0) {
        canvas.fill(shape, base.shade(-0.45f));
    }
    const Shape inner = style.rim > 0 ? shape.inflate(-style.rim) : shape;
    // The gradient spans the outer bounds, not the inset ones. With lift 0.25 the top is shaded by
    // +0.25 and the bottom by -0.15.
    canvas.fill(inner,
                Paint::vertical(base.shade(style.lift), base.shade(-style.lift * 0.6f), b.top, b.bottom));
    if (style.gloss > 0) {
        canvas.gloss(inner, style.gloss);
    }
}

void flatBevel(Canvas& canvas, const Shape& shape, Color base, Color rim, float rimWidth) {
    const Bounds& b = shape.bounds();
    canvas.fill(shape, rim);
    canvas.fill(shape.inflate(-rimWidth),
                Paint::vertical(base.shade(0.2f), base.shade(-0.15f), b.top, b.bottom));
}

Shape coinShape(float cx, float cy, float r) {
    return Shape::circle(cx, cy, r);
}

void drawCoin(Canvas& canvas, float cx, float cy, float r) {
    const Color gold = Color::rgb(0xF7C545), deep = Color::rgb(0xB8741A);
    canvas.shadow(coinShape(cx, cy, r), 0, r * 0.08f, r * 0.1f, Color{0, 0, 0, 0.35f});
    canvas.fill(coinShape(cx, cy, r), deep);
    canvas.fill(coinShape(cx, cy, r * 0.9f),
                Paint::linear({cx - r, cy - r}, {cx + r, cy + r}, gold.shade(0.35f), gold.shade(-0.1f)));
    canvas.stroke(coinShape(cx, cy, r * 0.68f), r * 0.08f, deep.withAlpha(0.7f));
    // Shine is off because the coin brings its own shadow and highlight.
    drawStar(canvas, cx, cy, r * 0.46f, gold.shade(0.2f), deep, false);
    // The ellipse is turned about the coin's centre, which moves it round the face as well as
    // tilting it.
    canvas.fill(Shape::ellipse(cx - r * 0.35f, cy - r * 0.45f, r * 0.28f, r * 0.14f).rotated(-30, cx, cy),
                Color{1, 1, 1, 0.55f});
}

void drawStar(Canvas& canvas, float cx, float cy, float r, Color fill, Color rim, bool shine) {
    // The star is first grown by 0.06 r, then inset by 0.1 r for the face, so the rim straddles
    // the nominal outline.
    const Shape star = Shape::star(cx, cy, r, r * 0.5f, 5).inflate(r * 0.06f);
    if (shine) {
        canvas.shadow(star, 0, r * 0.08f, r * 0.12f, Color{0, 0, 0, 0.35f});
    }
    canvas.fill(star, rim);
    const Shape inner = star.inflate(-r * 0.1f);
    canvas.fill(inner, Paint::vertical(fill.shade(0.35f), fill.shade(-0.1f), cy - r, cy + r));
    if (shine) {
        canvas.gloss(inner, 0.35f);
    }
}

}  // namespace assetgen
