/*
 * Draws the game's pictures from vector shapes: stars, chests, cards, shells, wheel parts, medals,
 * cups and powerup badges. addGameRecipes enters the drawing functions in a RecipeBook under fixed
 * names; renderPictures looks one up for a picture and calls it with a new canvas, the picture's
 * JSON parameters and a DrawContext for palette colours, random numbers and text. The functions
 * keep nothing between calls and take their main measures from the canvas size in points, so one
 * recipe serves several sizes. Within a recipe the order of the fills matters, because later ones
 * cover earlier ones.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Drawing.h"
#include "RecipeBook.h"

namespace assetgen {

namespace {

using nlohmann::json;
constexpr float kPi = std::numbers::pi_v<float>;

// Star pictures: "full" gold, "empty" a dim socket, "plain" a small gold star.
void star(Canvas& c, const json& p, DrawContext& ctx) {
    // r is half the shorter side less one point, so the star stays off the canvas edge and keeps
    // its proportions on a canvas that isn't square.
    const float w = c.widthPoints(), h = c.heightPoints(), r = std::min(w, h) / 2 - 1;
    const std::string variant = p.value("variant", "full");
    // Only "empty" and "burst" have branches of their own. Any other variant, "full" and "plain"
    // included, reaches the last call, so a small star comes from a small canvas and not from its
    // variant.
    if (variant == "empty") {
        const Shape s = Shape::star(w / 2, h / 2 + r * 0.05f, r, r * 0.5f, 5).inflate(r * 0.06f);
        c.fill(s, Color{0.08f, 0.1f, 0.2f, 0.55f});
        c.stroke(s.inflate(-r * 0.05f), r * 0.08f, Color{1, 1, 1, 0.5f});
        return;
    }
    if (variant == "burst") {
        // Twelve rays 30 degrees apart, each 0.24 radians (about 14 degrees) wide, leave gaps a
        // little wider than the rays. They go in before the star, which then hides the hub where
        // their tips meet.
        for (int i = 0; i < 12; ++i) {
            const float a = i * kPi / 6;
            c.fill(Shape::polygon({{w / 2, h / 2},
                                   {w / 2 + std::cos(a - 0.12f) * r, h / 2 + std::sin(a - 0.12f) * r},
                                   {w / 2 + std::cos(a + 0.12f) * r, h / 2 + std::sin(a + 0.12f) * r}}),
                   Color{1, 0.95f, 0.6f, 0.35f});
        }
        drawStar(c, w / 2, h / 2 + r * 0.05f, r * 0.7f, ctx.color("gold"), ctx.color("gold").shade(-0.5f));
        return;
    }
    drawStar(c, w / 2, h / 2 + r * 0.05f, r, ctx.color("gold"), ctx.color("gold").shade(-0.5f));
}

// The treasure chest in its parts. "lift" raises the lid (0 closed .. 1 wide open); "glow" shines from
// inside.
void chest(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    const std::string part = p.value("part", "whole");
    const float lift = p.value("lift", 0.0f), glow = p.value("glow", 0.0f);
    const Color wood = ctx.color(p, "wood", "wood"), band = ctx.color("gold");
    // The "bottom" part has the picture to itself and starts near its top; otherwise the box
    // leaves the upper 45 percent free for the lid. The lambdas below capture by reference, so
    // they see these values.
    const float boxTop = part == "bottom" ? h * 0.08f : h * 0.45f;
    const float boxBottom = h - 3;
    auto drawBox = [&] {
        const Shape box = Shape::roundedRect(w * 0.08f, boxTop, w * 0.84f, boxBottom - boxTop, w * 0.05f);
        c.shadow(box, 0, 2, 2.5f, Color{0, 0, 0, 0.4f});
        c.fill(box, wood.shade(-0.5f));
        c.fill(box.inflate(-1.5f), Paint::vertical(wood.shade(0.1f), wood.shade(-0.25f), boxTop, boxBottom));
        // Three dark lines divide the front into four planks. With h 100 the box runs from 45 to
        // 97, and the lines fall at 58, 71 and 84.
        for (int i = 1; i < 4; ++i) {
            const float y = boxTop + (boxBottom - boxTop) * i / 4.0f;
            c.fill(Shape::rect(w * 0.1f, y, w * 0.8f, 0.8f), wood.shade(-0.4f).withAlpha(0.6f));
        }
        // The straps cover 0.20 to 0.28 and 0.72 to 0.80 of the width, mirror images about the
        // middle. The closed lid uses the same two fractions, so its straps continue these; change
        // both lists together.
        for (const float x : {0.2f, 0.72f}) {
            const Shape strap = Shape::rect(w * x, boxTop, w * 0.08f, boxBottom - boxTop);
            c.fill(strap, band.shade(-0.4f));
            c.fill(strap.inflate(-0.8f),
                   Paint::vertical(band.shade(0.3f), band.shade(-0.1f), boxTop, boxBottom));
        }
        // The lock starts slightly above the box's edge, so a closed lid, which is painted later
        // and ends at 0.47 h, overlaps its upper end.
        const Shape lock = Shape::roundedRect(w * 0.43f, boxTop - h * 0.02f, w * 0.14f, h * 0.2f, w * 0.03f);
        c.fill(lock, band.shade(-0.5f));
        c.fill(lock.inflate(-1), Paint::vertical(band.shade(0.4f), band, boxTop, boxTop + h * 0.2f));
        c.fill(Shape::circle(w * 0.5f, boxTop + h * 0.07f, w * 0.022f), band.shade(-0.7f));
    };
    auto drawLid = [&](float top, float bottom) {
        const float lidH = bottom - top;
        // Uniting the rounded rectangle with a plain one over its lower half squares off the
        // bottom corners, while the top ones stay round. The lid then sits flat on the box.
        Shape lid = Shape::roundedRect(w * 0.06f, top, w * 0.88f, lidH, lidH * 0.45f)
                        .intersect(Shape::rect(0, top, w, lidH))
                        .unite(Shape::rect(w * 0.06f, top + lidH * 0.5f, w * 0.88f, lidH * 0.5f));
        c.shadow(lid, 0, 1.5f, 2, Color{0, 0, 0, 0.35f});
        c.fill(lid, wood.shade(-0.5f));
        c.fill(lid.inflate(-1.5f), Paint::vertical(wood.shade(0.3f), wood.shade(-0.1f), top, bottom));
        c.gloss(lid.inflate(-1.5f), 0.25f);
        for (const float x : {0.2f, 0.72f}) {
            // Cutting the strap with the lid's own shape keeps it inside the rounded outline.
            const Shape strap = lid.intersect(Shape::rect(w * x, top, w * 0.08f, lidH));
            c.fill(strap, Paint::vertical(band.shade(0.35f), band.shade(-0.15f), top, bottom));
        }
    };
    if (part == "base") {
        // The floor the minigame's chests stand on: a soft shadow plate.
        c.fill(Shape::ellipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2), Color{0.05f, 0.05f, 0.15f, 0.35f});
        c.fill(Shape::ellipse(w / 2, h / 2, w / 2 - 8, h / 2 - 5), Color{0.05f, 0.05f, 0.15f, 0.25f});
        return;
    }
    // The single parts return before the glow and lift code, so those two parameters have an
    // effect only on the whole chest.
    if (part == "top") {
        drawLid(h * 0.1f, h * 0.9f);
        return;
    }
    if (part == "bottom") {
        drawBox();
        return;
    }
    // The halo goes in first, to lie behind the chest. Its radii grow in proportion to glow, and
    // the smaller, brighter ellipse on top makes the light strongest at the box's opening.
    if (glow > 0) {
        c.fill(Shape::ellipse(w / 2, boxTop, w * 0.5f * glow, h * 0.45f * glow),
               Color{1, 0.92f, 0.5f, 0.35f});
        c.fill(Shape::ellipse(w / 2, boxTop, w * 0.3f * glow, h * 0.3f * glow), Color{1, 0.97f, 0.75f, 0.6f});
    }
    if (lift > 0) {
        // The open box shows its dark inside and a heap of coins.
        c.fill(Shape::roundedRect(w * 0.1f, boxTop - h * 0.06f, w * 0.8f, h * 0.14f, h * 0.05f),
               wood.shade(-0.7f));
        // Seven coins at steps of 0.094 w with a radius of 0.065 w overlap their neighbours, and
        // the sine gives the heap an uneven top. With w 100 their centres run from 22 to 78.4. The
        // box, painted afterwards, covers their lower parts.
        for (int i = 0; i < 7; ++i) {
            drawCoin(c, w * (0.22f + i * 0.094f), boxTop - h * 0.02f - std::sin(i * 0.9f) * h * 0.03f,
                     w * 0.065f);
        }
        // An open lid is 0.18 h tall against 0.35 h when closed, as if seen tilted back, and lift
        // slides it upwards. With h 100 and lift 0.5 it spans 16 to 34. At a small lift it still
        // reaches below the box's edge (32.8 to 50.8 at 0.1), so it has to be painted before the
        // box.
        drawLid(h * 0.45f - h * 0.42f * lift - h * 0.08f, h * 0.45f - h * 0.42f * lift + h * 0.1f);
    }
    drawBox();
    // The closed lid comes after the box instead, because it overlaps the box's top edge by 0.02 h
    // and has to hide that seam.
    if (lift <= 0) {
        drawLid(h * 0.12f, h * 0.47f);
    }
    if (glow > 0) {
        for (int i = 0; i < 5; ++i) {
            // The declarators are evaluated in order, so x takes the first random number and y the
            // second. Swapping them, or drawing another number earlier, moves the sparkles.
            const float x = ctx.random().between(w * 0.15f, w * 0.85f),
                        y = ctx.random().between(h * 0.02f, h * 0.4f);
            c.fill(Shape::star(x, y, w * 0.05f, w * 0.012f, 4), Color{1, 1, 1, 0.9f});
        }
    }
}

// Playing cards of the match game: a patterned back, and a plain front the game draws the reward on.
void card(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    // The body leaves two points free below it, against one above, which gives the downward shadow
    // some room.
    const Shape body = Shape::roundedRect(1.5f, 1, w - 3, h - 3, 7);
    c.shadow(body, 0, 1.5f, 2, Color{0, 0, 0, 0.4f});
    c.fill(body, Color::rgb(0x2B2B3F));
    // The front returns before "color" is read, so that parameter changes the back alone. A
    // missing "side" means the back.
    if (p.value("side", "back") == "front") {
        c.fill(body.inflate(-1.5f), Paint::vertical(Color::rgb(0xFFFFFF), Color::rgb(0xECE6D6), 0, h));
        c.stroke(body.inflate(-5), 1, ctx.color("gold").withAlpha(0.7f));
        return;
    }
    const Color base = ctx.color(p, "color", "red");
    c.fill(body.inflate(-1.5f), Color{1, 1, 1, 1});
    const Shape inner = body.inflate(-4.5f);
    c.fill(inner, Paint::vertical(base.shade(0.15f), base.shade(-0.3f), 0, h));
    // Each stripe drops by w across the card, which makes it a 45 degree line, so the loop has to
    // start well above the card. With w 40 and h 60 the first stripe ends at (40, -20), still
    // above it, and no corner stays bare; this holds as long as the card is at least as tall as
    // wide. The clip to inner keeps the white frame clear, and the two directions, filled
    // separately, look brighter where they cross.
    for (float y = -h; y < 2 * h; y += 9) {
        c.fill(Shape::capsule({0, y}, {w, y + w}, 1.2f).intersect(inner), Color{1, 1, 1, 0.14f});
        c.fill(Shape::capsule({w, y}, {0, y + w}, 1.2f).intersect(inner), Color{1, 1, 1, 0.14f});
    }
    drawStar(c, w / 2, h / 2, std::min(w, h) * 0.22f, ctx.color("gold"), ctx.color("gold").shade(-0.5f));
}

// The shell of the shell game: a scalloped cap with ridges.
void shell(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    const Color base = ctx.color(p, "color", "shell");
    // The ellipse is centred low, at 0.95 h, and cut off at 0.9 h, so what remains is a dome whose
    // top lies at 0.1 h. The rounded bar united with it forms the lip and hides the cut.
    Shape cap =
        Shape::ellipse(w / 2, h * 0.95f, w * 0.46f, h * 0.85f).intersect(Shape::rect(0, 0, w, h * 0.9f));
    cap = cap.unite(Shape::roundedRect(w * 0.08f, h * 0.78f, w * 0.84f, h * 0.16f, h * 0.08f));
    c.shadow(cap, 0, 2, 2.5f, Color{0, 0, 0, 0.4f});
    c.fill(cap, base.shade(-0.5f));
    const Shape inner = cap.inflate(-1.5f);
    c.fill(inner, Paint::radial({w * 0.42f, h * 0.3f}, w * 0.6f, base.shade(0.45f), base.shade(-0.15f)));
    // Seven ridges fan out from near the top: their upper ends are 0.035 w apart and their lower
    // ends 0.13 w. With w 100 the outermost goes from 10.5 to 39 points off the middle.
    for (int i = -3; i <= 3; ++i) {
        const Point top{w / 2 + i * w * 0.035f, h * 0.14f};
        const Point bottom{w / 2 + i * w * 0.13f, h * 0.86f};
        c.fill(Shape::capsule(top, bottom, 1.4f).intersect(inner), base.shade(-0.35f).withAlpha(0.6f));
    }
    c.gloss(inner, 0.3f);
}

// The bonus wheel's parts. The piece is one slice, pointing down to the hub, light so that tints show.
void wheel(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    const std::string part = p.value("part", "base");
    const Color gold = ctx.color("gold");
    const float cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 2;
    if (part == "piece") {
        // Half the slice's angle in radians; the default of 30 degrees gives about 0.262.
        const float half = p.value("degrees", 30.0f) / 2 * kPi / 180;
        const float radius = h - 1;
        // The first point is the hub at the bottom centre, then 17 points follow the arc from left
        // to right, and the polygon closes back to the hub. With h 101 and 30 degrees the radius
        // is 100, the arc's middle touches y 0 and its ends lie 25.9 points to either side at y
        // 3.4. The canvas therefore has to be about 52 points wide, or the slice is cut off.
        std::vector<Point> points{{w / 2, h - 1}};
        for (int i = 0; i <= 16; ++i) {
            const float a = -half + 2 * half * i / 16.0f;
            points.push_back({w / 2 + std::sin(a) * radius, h - 1 - std::cos(a) * radius});
        }
        const Shape slice = Shape::polygon(points);
        c.fill(slice, Color::rgb(0xB9B9B9));
        c.fill(slice.inflate(-1), Paint::vertical(Color::rgb(0xFFFFFF), Color::rgb(0xD8D8D8), 0, h));
        return;
    }
    if (part == "base") {
        c.shadow(Shape::circle(cx, cy, r), 0, 3, 4, Color{0, 0, 0, 0.45f});
        c.fill(Shape::circle(cx, cy, r), gold.shade(-0.5f));
        c.fill(Shape::circle(cx, cy, r - 2), Paint::vertical(gold.shade(0.35f), gold.shade(-0.2f), 0, h));
        c.fill(Shape::circle(cx, cy, r * 0.9f), ctx.color("panelBottom"));
        return;
    }
    if (part == "bevel") {
        // The rim over the slices, with bulbs and peg marks.
        const Shape ring = Shape::circle(cx, cy, r).subtract(Shape::circle(cx, cy, r * 0.9f));
        c.fill(ring, gold.shade(-0.5f));
        c.fill(ring.inflate(-1.2f), Paint::vertical(gold.shade(0.4f), gold.shade(-0.15f), 0, h));
        // Bulbs sit every 15 degrees, starting at the top, on the middle line of the ring. Their
        // number has to stay even, or two of the same colour would meet where the circle closes.
        for (int i = 0; i < 24; ++i) {
            const float a = i * kPi / 12;
            const float x = cx + std::sin(a) * r * 0.95f, y = cy - std::cos(a) * r * 0.95f;
            c.fill(Shape::circle(x, y, r * 0.028f), i % 2 == 0 ? Color::rgb(0xFFF7D0) : Color::rgb(0xFF6B5E));
        }
        c.fill(Shape::circle(cx, cy, r * 0.9f).outline(1.5f), Color{0, 0, 0, 0.35f});
        return;
    }
    if (part == "center") {
        bevel(c, Shape::circle(cx, cy, r), gold, {.rim = 2, .shadowBlur = 2, .shadowDy = 1.5f});
        drawStar(c, cx, cy, r * 0.6f, ctx.color("red"), ctx.color("red").shade(-0.5f));
        return;
    }
    // Indicator: a pointer at the top whose tip points down into the wheel.
    const Shape pin = Shape::polygon({{w * 0.1f, h * 0.1f}, {w * 0.9f, h * 0.1f}, {w * 0.5f, h * 0.95f}})
                          .inflate(w * 0.05f)
                          .unite(Shape::circle(w / 2, h * 0.25f, w * 0.38f));
    bevel(c, pin, ctx.color("red"), {.rim = 1.5f, .shadowBlur = 2});
    c.fill(Shape::circle(w / 2, h * 0.25f, w * 0.14f), gold.shade(0.2f));
}

// Tournament tier badges: a ribbon medal, numbered; tier 0 is an unranked grey token.
void medal(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    const Color metal = ctx.color(p, "color", "silver");
    // The disc is sized by the shorter of the width and four fifths of the height, then set two
    // points above the lower edge, which leaves the ribbon its space on top. With w 40 and h 60, r
    // is 16 and cy is 42, so the disc spans 26 to 58.
    const float r = std::min(w, h * 0.8f) * 0.4f;
    const float cx = w / 2, cy = h - r - 2;
    // The two tails are mirror images through side and cross near the middle, so the right one
    // lies over the left. They come before the disc, which hides their lower ends.
    for (const float side : {-1.0f, 1.0f}) {
        const Shape tail = Shape::polygon({{cx + side * r * 0.15f, cy - r * 0.4f},
                                           {cx + side * r * 0.9f, 1},
                                           {cx + side * r * 0.35f, 1},
                                           {cx - side * r * 0.25f, cy - r * 0.6f}});
        c.fill(tail, ctx.color(side < 0 ? "red" : "royal"));
    }
    bevel(c, Shape::circle(cx, cy, r), metal, {.rim = 1.5f, .shadowBlur = 1.5f});
    c.stroke(Shape::circle(cx, cy, r * 0.72f), 1, metal.shade(-0.35f));
    // A missing tier counts as 0 and shows a dash. The width of 1.4 r passed below stays just
    // under the 1.44 r diameter of the engraved ring.
    const int tier = p.value("tier", 0);
    TextStyle style;
    style.size = r * 1.1f;
    style.outline = 1;
    style.outlineColor = metal.shade(-0.6f);
    style.color = Color{1, 1, 1, 1};
    ctx.text().drawCentered(c, tier == 0 ? "-" : std::to_string(tier), style, cx, cy, r * 1.4f);
}

// Prize cups for the tournament tiers.
void trophy(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    const Color metal = ctx.color(p, "color", "gold");
    // The ellipse ends at 0.62 h, exactly where the clip does, so only its top is cut flat. The
    // stem starts at 0.6 h, inside the cup, and ends where the foot begins, so moving one piece
    // can open a gap.
    const Shape cup = Shape::ellipse(w / 2, h * 0.2f, w * 0.32f, h * 0.42f)
                          .intersect(Shape::rect(0, h * 0.12f, w, h * 0.5f));
    const Shape rimTop = Shape::roundedRect(w * 0.16f, h * 0.08f, w * 0.68f, h * 0.08f, h * 0.04f);
    const Shape handles = Shape::circle(w * 0.2f, h * 0.3f, w * 0.13f)
                              .outline(w * 0.05f)
                              .unite(Shape::circle(w * 0.8f, h * 0.3f, w * 0.13f).outline(w * 0.05f));
    const Shape stem = Shape::rect(w * 0.44f, h * 0.6f, w * 0.12f, h * 0.16f);
    const Shape foot = Shape::roundedRect(w * 0.25f, h * 0.76f, w * 0.5f, h * 0.18f, h * 0.04f);
    // The pieces are united before painting so that one dark outline and one gradient run over the
    // whole cup. Filled one by one, each would show its own rim across its neighbours.
    const Shape whole = cup.unite(rimTop).unite(handles).unite(stem).unite(foot);
    c.shadow(whole, 0, 1.5f, 2, Color{0, 0, 0, 0.4f});
    c.fill(whole.inflate(1), metal.shade(-0.55f));
    c.fill(whole, Paint::linear({0, 0}, {w, h}, metal.shade(0.45f), metal.shade(-0.2f)));
    c.fill(foot.inflate(-2), Color::rgb(0x3A2A5A));
    c.fill(Shape::ellipse(w * 0.38f, h * 0.3f, w * 0.05f, h * 0.12f), Color{1, 1, 1, 0.5f});
    drawStar(c, w / 2, h * 0.33f, w * 0.13f, metal.shade(0.3f), metal.shade(-0.5f), false);
}

// The powerup badge: a light starburst face (tinted per powerup) and its fixed gold border.
void powerup(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints(), r = std::min(w, h) / 2 - 1;
    const Shape burst = Shape::star(w / 2, h / 2, r, r * 0.82f, 12).inflate(-0.5f);
    // The border is a filled burst without a hole, so it would cover a face drawn beneath it. The
    // face's radius of 0.8 r stays within the burst's inner corners at 0.82 r, which leaves the
    // points showing around it.
    if (p.value("part", "face") == "border") {
        c.shadow(burst, 0, 1.5f, 2, Color{0, 0, 0, 0.4f});
        c.fill(burst, ctx.color("gold").shade(-0.45f));
        c.fill(burst.inflate(-1.5f), Paint::vertical(ctx.color("goldLight"), ctx.color("gold"), 0, h));
        return;
    }
    const Shape face = Shape::circle(w / 2, h / 2, r * 0.8f);
    c.fill(face, Paint::radial({w * 0.42f, h * 0.38f}, r, Color::rgb(0xFFFFFF), Color::rgb(0xC8C8C8)));
    c.gloss(face, 0.35f);
}

}  // namespace

// The strings are the values that a picture's recipe field has to match, since renderPictures
// looks recipes up by that field. Renaming one means changing the pictures that use it.
void addGameRecipes(RecipeBook& book) {
    book.add("star", star);
    book.add("chest", chest);
    book.add("card", card);
    book.add("shell", shell);
    book.add("wheel", wheel);
    book.add("medal", medal);
    book.add("trophy", trophy);
    book.add("powerup", powerup);
}

}  // namespace assetgen
