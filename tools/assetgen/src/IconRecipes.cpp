/*
 * Draws icons from glyph shapes described in fractions of a box, so one description fits different
 * sizes. The icon recipe reads the glyph's name from the picture's parameters, paints coins and
 * hands itself, and passes the rest to drawGlyph, with or without a round plate behind. drawGlyph
 * is open to other code as well: it gets the outline from glyphShape, then paints shadow, rim,
 * face and detail in that order.
 */
#include <cmath>
#include <stdexcept>

#include "Drawing.h"
#include "RecipeBook.h"

namespace assetgen {

namespace {

using nlohmann::json;

// Glyph shapes in a unit box (0..1), scaled into the target box.
struct Box {
    // x and y place a fraction along the width or the height, while s measures by the shorter
    // side, so strokes keep one thickness in a box that isn't square. In a box 40 wide and 20
    // high, x(0.5) is 20 points from the left but s(0.5) is 10.
    Bounds b;
    float x(float u) const { return b.left + u * (b.right - b.left); }
    float y(float v) const { return b.top + v * (b.bottom - b.top); }
    float s(float u) const { return u * std::min(b.right - b.left, b.bottom - b.top); }
    Point p(float u, float v) const { return {x(u), y(v)}; }
};

// Returns the whole glyph as one united shape, so drawGlyph can put a single rim and shadow around
// it without lines where the pieces meet.
Shape glyphShape(const std::string& glyph, const Box& k) {
    if (glyph == "plus") {
        return Shape::capsule(k.p(0.5f, 0.15f), k.p(0.5f, 0.85f), k.s(0.26f))
            .unite(Shape::capsule(k.p(0.15f, 0.5f), k.p(0.85f, 0.5f), k.s(0.26f)));
    }
    if (glyph == "close") {
        return Shape::capsule(k.p(0.2f, 0.2f), k.p(0.8f, 0.8f), k.s(0.22f))
            .unite(Shape::capsule(k.p(0.8f, 0.2f), k.p(0.2f, 0.8f), k.s(0.22f)));
    }
    if (glyph == "minus") {
        return Shape::capsule(k.p(0.15f, 0.5f), k.p(0.85f, 0.5f), k.s(0.26f));
    }
    if (glyph == "check") {
        return Shape::polyline({k.p(0.12f, 0.52f), k.p(0.4f, 0.8f), k.p(0.9f, 0.18f)}, k.s(0.2f));
    }
    if (glyph == "home") {
        const Shape roof =
            Shape::polygon({k.p(0.5f, 0.06f), k.p(0.98f, 0.5f), k.p(0.02f, 0.5f)}).inflate(k.s(0.02f));
        // In a square box the walls run from 0.16 to 0.84, centred under the roof and overlapping
        // it. The door is subtracted, not painted, so the background shows through it.
        const Shape walls = Shape::roundedRect(k.x(0.16f), k.y(0.42f), k.s(0.68f), k.s(0.5f), k.s(0.05f));
        const Shape door = Shape::roundedRect(k.x(0.4f), k.y(0.6f), k.s(0.2f), k.s(0.34f), k.s(0.04f));
        return roof.unite(walls).subtract(door);
    }
    if (glyph == "up" || glyph == "down" || glyph == "right" || glyph == "left") {
        Shape arrow = Shape::polygon({k.p(0.5f, 0.1f), k.p(0.92f, 0.55f), k.p(0.66f, 0.55f), k.p(0.66f, 0.9f),
                                      k.p(0.34f, 0.9f), k.p(0.34f, 0.55f), k.p(0.08f, 0.55f)})
                          .inflate(k.s(0.03f));
        const float cx = k.x(0.5f), cy = k.y(0.5f);
        // The arrow is built pointing up and turned about the middle of the box; 90 degrees brings
        // its tip to the right.
        const float turn = glyph == "down"    ? 180.0f
                           : glyph == "right" ? 90.0f
                           : glyph == "left"  ? -90.0f
                                              : 0.0f;
        return turn == 0 ? arrow : arrow.rotated(turn, cx, cy);
    }
    if (glyph == "zoomIn" || glyph == "zoomOut") {
        const Shape lens = Shape::circle(k.x(0.42f), k.y(0.42f), k.s(0.3f)).outline(k.s(0.11f));
        // The handle starts about 0.31 from the lens's centre, right on the ring of radius 0.3, so
        // the two join without entering the glass.
        const Shape handle = Shape::capsule(k.p(0.64f, 0.64f), k.p(0.9f, 0.9f), k.s(0.16f));
        Shape sign = Shape::capsule(k.p(0.3f, 0.42f), k.p(0.54f, 0.42f), k.s(0.09f));
        if (glyph == "zoomIn") {
            sign = sign.unite(Shape::capsule(k.p(0.42f, 0.3f), k.p(0.42f, 0.54f), k.s(0.09f)));
        }
        return lens.unite(handle).unite(sign);
    }
    if (glyph == "speaker" || glyph == "speakerOff") {
        Shape body = Shape::polygon({k.p(0.08f, 0.36f), k.p(0.3f, 0.36f), k.p(0.55f, 0.12f),
                                     k.p(0.55f, 0.88f), k.p(0.3f, 0.64f), k.p(0.08f, 0.64f)})
                         .inflate(k.s(0.03f));
        if (glyph == "speaker") {
            // The sound waves are two full rings around the same point; the clip keeps what lies
            // right of 0.62 and leaves two arcs clear of the speaker's body.
            const Shape waveClip = Shape::rect(k.x(0.62f), k.y(0), k.s(0.5f), k.s(1));
            body = body.unite(Shape::circle(k.x(0.55f), k.y(0.5f), k.s(0.2f))
                                  .outline(k.s(0.08f))
                                  .intersect(waveClip))
                       .unite(Shape::circle(k.x(0.55f), k.y(0.5f), k.s(0.36f))
                                  .outline(k.s(0.08f))
                                  .intersect(waveClip));
            return body;
        }
        return body.unite(Shape::capsule(k.p(0.66f, 0.34f), k.p(0.94f, 0.66f), k.s(0.1f)))
            .unite(Shape::capsule(k.p(0.94f, 0.34f), k.p(0.66f, 0.66f), k.s(0.1f)));
    }
    if (glyph == "person") {
        // The shoulders are the upper half of an ellipse, cut through its centre at 0.95.
        return Shape::circle(k.x(0.5f), k.y(0.3f), k.s(0.22f))
            .unite(Shape::ellipse(k.x(0.5f), k.y(0.95f), k.s(0.4f), k.s(0.38f))
                       .intersect(Shape::rect(k.x(0), k.y(0), k.s(1), k.s(0.95f))));
    }
    if (glyph == "arrow") {
        // A fat pointer whose tip is at the top (the game turns it).
        return Shape::polygon({k.p(0.5f, 0.02f), k.p(0.95f, 0.5f), k.p(0.68f, 0.5f), k.p(0.68f, 0.98f),
                               k.p(0.32f, 0.98f), k.p(0.32f, 0.5f), k.p(0.05f, 0.5f)})
            .inflate(k.s(0.02f));
    }
    if (glyph == "collect") {
        // A gift box: the timed bonus is ready.
        const Shape box = Shape::roundedRect(k.x(0.12f), k.y(0.42f), k.s(0.76f), k.s(0.52f), k.s(0.06f));
        const Shape lid = Shape::roundedRect(k.x(0.06f), k.y(0.28f), k.s(0.88f), k.s(0.18f), k.s(0.05f));
        const Shape bowL = Shape::ellipse(k.x(0.36f), k.y(0.18f), k.s(0.14f), k.s(0.09f)).outline(k.s(0.06f));
        const Shape bowR = Shape::ellipse(k.x(0.64f), k.y(0.18f), k.s(0.14f), k.s(0.09f)).outline(k.s(0.06f));
        return box.unite(lid).unite(bowL).unite(bowR);
    }
    // A misspelled glyph stops the drawing here; inside renderPictures the message also gets the
    // picture's name.
    throw std::invalid_argument("unknown glyph: " + glyph);
}

// The box's contents that take a contrasting detail (ribbons, hands) drawn over the glyph.
void glyphDetail(Canvas& c, const std::string& glyph, const Box& k, Color color) {
    if (glyph == "collect") {
        // The ribbon runs from the lid's top at 0.28 to the box's bottom at 0.94. It takes a
        // darker shade of the glyph's own colour and has to be painted after the face.
        c.fill(Shape::rect(k.x(0.44f), k.y(0.28f), k.s(0.12f), k.s(0.66f)), color.shade(-0.35f));
    }
}

// The scrolling hand of the tower's hint: an open palm with a pointing finger and motion marks.
void drawHand(Canvas& c, Box k, Color color) {
    const Shape palm = Shape::roundedRect(k.x(0.3f), k.y(0.42f), k.s(0.44f), k.s(0.46f), k.s(0.14f));
    // The pointing finger reaches up to 0.1, while the three beside it stop at 0.34 and so look
    // folded. They are united with the palm to share one outline.
    Shape hand = palm.unite(Shape::capsule(k.p(0.4f, 0.48f), k.p(0.4f, 0.1f), k.s(0.13f)));
    for (int i = 0; i < 3; ++i) {
        const float x = 0.5f + i * 0.1f;
        hand = hand.unite(Shape::capsule(k.p(x, 0.5f), k.p(x, 0.34f), k.s(0.11f)));
    }
    hand = hand.unite(Shape::capsule(k.p(0.32f, 0.62f), k.p(0.2f, 0.48f), k.s(0.11f)));
    c.shadow(hand, 0, k.s(0.03f), k.s(0.04f), Color{0, 0, 0, 0.35f});
    c.fill(hand.inflate(k.s(0.03f)), Color::rgb(0x4A3A2A));
    c.fill(hand, color);
    // Two pairs of slanted marks, mirrored left and right of the finger.
    for (const float v : {0.22f, 0.38f}) {
        c.fill(Shape::capsule(k.p(0.12f, v), k.p(0.2f, v - 0.08f), k.s(0.05f)), Color{1, 1, 1, 0.9f});
        c.fill(Shape::capsule(k.p(0.88f, v), k.p(0.8f, v - 0.08f), k.s(0.05f)), Color{1, 1, 1, 0.9f});
    }
}

// A stand-alone icon; with "backing" it sits on a round coloured plate.
void icon(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    // at() throws when "glyph" is missing, since an icon has no sensible default.
    const std::string glyph = p.at("glyph");
    // Coin and hand have to be caught before drawGlyph, because glyphShape doesn't know them and
    // would throw. They ignore "backing" and "color".
    if (glyph == "coin") {
        drawCoin(c, w / 2, h / 2, std::min(w, h) / 2 - 1);
        return;
    }
    if (glyph == "hand") {
        drawHand(c, Box{{2, 2, w - 2, h - 2}}, Color::rgb(0xFFE0C2));
        return;
    }
    if (p.contains("backing")) {
        const float r = std::min(w, h) / 2 - 1.5f;
        bevel(c, Shape::circle(w / 2, h / 2, r), ctx.color(p["backing"].get<std::string>()), {.rim = 1.5f});
        // The glyph's square has to fit inside the plate. With r 20 its side is 23, and its
        // corners lie 16.3 from the centre.
        const float s = r * 1.15f;
        drawGlyph(c, glyph, {w / 2 - s / 2, h / 2 - s / 2, w / 2 + s / 2, h / 2 + s / 2},
                  ctx.color(p, "color", "white"));
        return;
    }
    drawGlyph(c, glyph, {1.5f, 1.5f, w - 1.5f, h - 1.5f}, ctx.color(p, "color", "white"));
}

}  // namespace

void drawGlyph(Canvas& canvas, const std::string& glyph, Bounds box, Color color) {
    const Box k{box};
    const Shape shape = glyphShape(glyph, k);
    // The rim is 7 percent of the shorter side but at least 0.8 points, so small icons keep a
    // visible edge: a side of 10 would give 0.7 and gets 0.8, a side of 40 gets 2.8. It is added
    // outside the shape, so the caller's box needs some margin around it.
    const float rim = std::max(0.8f, k.s(0.07f));
    canvas.shadow(shape, 0, rim * 0.6f, rim * 0.6f, Color{0, 0, 0, 0.35f});
    canvas.fill(shape.inflate(rim), color.shade(-0.7f).withAlpha(0.85f));
    canvas.fill(shape, Paint::vertical(color.shade(0.15f), color.shade(-0.12f), box.top, box.bottom));
    glyphDetail(canvas, glyph, k, color);
}

// One recipe covers the icons, since the "glyph" parameter picks the shape; a new glyph needs a
// branch in glyphShape and no entry here.
void addIconRecipes(RecipeBook& book) {
    book.add("icon", icon);
}

}  // namespace assetgen
