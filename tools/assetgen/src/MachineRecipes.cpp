/*
 * Draws the slot machine pictures: the play-screen background, reel symbols, pay lines, the
 * machine's picture on the tower, the puzzle scene and the level-up picture. addMachineRecipes
 * puts these routines into a RecipeBook under fixed names; a caller then runs one with a canvas,
 * its JSON params and a DrawContext that supplies palette colours, text and random numbers. The
 * routines keep no changing state of their own and paint from back to front, so the order of the
 * fills decides what covers what. Small helpers shared by several routines pick the theme colours,
 * draw an emblem and scatter faint emojis.
 */
#include <algorithm>
#include <cmath>

#include "Drawing.h"
#include "RecipeBook.h"

namespace assetgen {

namespace {

using nlohmann::json;

// The params may override either end of the theme gradient with a palette name or a hex text.
// Without "top" or "bottom" the palette must hold panelTop and panelBottom, since
// DrawContext::color throws on an unknown name.
Color themeTop(const json& p, DrawContext& ctx) {
    return ctx.color(p, "top", "panelTop");
}
Color themeBottom(const json& p, DrawContext& ctx) {
    return ctx.color(p, "bottom", "panelBottom");
}

// A colour emoji, or a lettered gold medallion when the font has no such glyph.
void emblem(Canvas& c, DrawContext& ctx, const std::string& emoji, const std::string& fallback, float cx,
            float cy, float size) {
    // The medallion below is reached in two cases: the params named no emoji, or drawEmoji
    // reported that it could not draw it.
    if (!emoji.empty() && ctx.text().drawEmoji(c, emoji, cx, cy, size)) {
        return;
    }
    const float r = size / 2;
    // The rim follows the size but never drops below one point: a size of 100 gives r = 50 and a
    // rim of 4, while a size of 20 would give 0.8 and is raised to 1.
    bevel(c, Shape::circle(cx, cy, r), ctx.color("gold"),
          {.rim = std::max(1.0f, r * 0.08f), .shadowBlur = r * 0.08f});
    TextStyle style;
    style.size = size * 0.6f;
    style.outline = std::max(1.0f, size * 0.04f);
    style.outlineColor = ctx.color("gold").shade(-0.6f);
    // An empty fallback becomes "?", so the medallion is not left blank when the params give
    // neither emoji nor name.
    std::string letter = fallback.empty() ? "?" : fallback.substr(0, 1);
    // The parameter is an unsigned char because std::toupper is undefined for negative values,
    // which a plain char can hold.
    std::transform(letter.begin(), letter.end(), letter.begin(),
                   [](unsigned char ch) { return std::toupper(ch); });
    ctx.text().drawCentered(c, letter, style, cx, cy, size * 0.8f);
}

void scatterFaded(Canvas& c, DrawContext& ctx, const json& emojis, float size, int count, float opacity) {
    // Without this return the modulo below would divide by zero.
    if (emojis.empty()) {
        return;
    }
    const float w = c.widthPoints(), h = c.heightPoints();
    // The emojis go onto a layer of their own at full strength and are faded together in the one
    // blit at the end. Fading each one separately would make overlapping emojis show through each
    // other.
    Canvas layer(c.width(), c.height(), c.scale());
    for (int i = 0; i < count; ++i) {
        // Walks through the list in turn, so the emojis appear about equally often: with 4 of
        // them, i = 5 takes index 1.
        const std::string e = emojis.at(static_cast<size_t>(i) % emojis.size()).get<std::string>();
        ctx.text().drawEmoji(layer, e, ctx.random().between(0, w), ctx.random().between(0, h),
                             size * ctx.random().between(0.7f, 1.2f));
    }
    c.blit(layer, 0, 0, opacity);
}

// The play screen behind the reels: the theme's gradient, a soft light, faint theme symbols and a vignette.
void machineBackground(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    c.fill(Shape::rect(0, 0, w, h), Paint::vertical(themeTop(p, ctx), themeBottom(p, ctx), 0, h));
    // The light fades to fully transparent white at 0.55 of the width, which is also the ellipse's
    // horizontal radius, so it has no visible edge at the sides.
    c.fill(Shape::ellipse(w / 2, h * 0.45f, w * 0.55f, h * 0.5f),
           Paint::radial({w / 2, h * 0.45f}, w * 0.55f, Color{1, 1, 1, 0.22f}, Color{1, 1, 1, 0}));
    scatterFaded(c, ctx, p.value("emojis", json::array()), h * 0.16f, 26, 0.16f);
    // Eighteen faint rays at steps of pi / 9, or 20 degrees, make a full turn. Each is a triangle
    // from the light's centre, 0.06 radians to either side of its angle, and its length of w
    // carries it past the side edges.
    for (int i = 0; i < 18; ++i) {
        const float a = i * 3.14159265f / 9;
        c.fill(Shape::polygon({{w / 2, h * 0.45f},
                               {w / 2 + std::cos(a - 0.06f) * w, h * 0.45f + std::sin(a - 0.06f) * w},
                               {w / 2 + std::cos(a + 0.06f) * w, h * 0.45f + std::sin(a + 0.06f) * w}}),
               Color{1, 1, 1, 0.05f});
    }
    // Darkens only what lies outside the rounded rectangle: a frame 12 points wide that gets
    // thicker in the corners.
    c.fill(Shape::rect(0, 0, w, h).subtract(Shape::roundedRect(12, 12, w - 24, h - 24, 40)),
           Color{0, 0, 0, 0.25f});
    // The lowest 54 points darken gradually from nothing, so the strip has no hard upper edge.
    c.fill(Shape::rect(0, h - 54, w, 54),
           Paint::vertical(Color{0, 0, 0, 0}, Color{0, 0, 0, 0.35f}, h - 54, h));
}

// One reel symbol: the theme's picture with a soft shadow; scatter and bonus get a glowing badge.
void symbol(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints(), s = std::min(w, h);
    const std::string kind = p.value("kind", "regular");
    // The glow is painted first so that it lies behind both the shadow and the picture.
    if (kind == "scatter" || kind == "minigame") {
        const Color glow = kind == "scatter" ? ctx.color("gold") : ctx.color("red");
        c.fill(Shape::circle(w / 2, h / 2, s * 0.48f),
               Paint::radial({w / 2, h / 2}, s * 0.48f, glow.withAlpha(0.55f), glow.withAlpha(0)));
    }
    // The picture is drawn on a separate canvas because it is needed twice, once recoloured as the
    // shadow and once as itself. Any kind but "regular" is drawn smaller and 6% higher to leave
    // room for the word at the bottom.
    Canvas art(c.width(), c.height(), c.scale());
    emblem(art, ctx, p.value("emoji", ""), p.value("label", ""), w / 2,
           h / 2 - (kind == "regular" ? 0 : s * 0.06f), s * (kind == "regular" ? 0.82f : 0.7f));
    Canvas shade = art;
    shade.recolor(Color{0, 0, 0, 1});
    // blit takes its offset in whole pixels, not points, hence the scale: with s = 100 and a scale
    // of 2 the shadow falls 6 pixels lower. It has to go down before the art, which would
    // otherwise be covered.
    c.blit(shade, 0, static_cast<int>(std::lround(s * 0.03f * c.scale())), 0.3f);
    c.blit(art, 0, 0);
    // Any kind other than "regular" and "scatter" gets the word BONUS, while the glow above is
    // limited to "scatter" and "minigame".
    if (kind != "regular") {
        TextStyle style;
        style.size = s * 0.2f;
        style.outline = s * 0.025f;
        style.outlineColor = Color::rgb(0x2a1d4a);
        style.shadowDy = s * 0.02f;
        ctx.text().drawCentered(c, kind == "scatter" ? "SCATTER" : "BONUS", style, w / 2, h - s * 0.15f,
                                w - 4);
    }
}

// A pay line over the reel window: from the window's left edge through the three cells of its positions.
// The picture's vertical middle is the middle row's centre line.
void betLine(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    static const uint32_t kLineColors[] = {0xFF4D4D, 0x4DA6FF, 0x5CD65C, 0xFFB84D, 0xD15CFF,
                                           0x4DFFE1, 0xFF66B3, 0xFFE14D, 0x9F8CFF};
    const int line = std::clamp(p.value("line", 1), 1, 9);
    const Color color = Color::rgb(kLineColors[line - 1]);
    const json positions = p.at("positions");
    std::vector<Point> points;
    const float middle = h / 2, pitch = p.value("rowPitch", 70.0f);
    // Positions count from 1 down each column of three, so only the remainder matters: 1, 4 and 7
    // are the top row, 2, 5 and 8 the middle, 3, 6 and 9 the bottom. With h = 200 and a pitch of
    // 70, position 4 gives 100 - 70 = 30.
    auto rowY = [&](int position) { return middle + ((position - 1) % 3 - 1) * pitch; };
    // The first and last points repeat the height of the outer cells, so the line runs level from
    // the edge to the cell centre. Fewer than three positions make at() throw.
    points.push_back({3, rowY(positions.at(0).get<int>())});
    for (int i = 0; i < 3; ++i) {
        // The cell centres lie at x = 40, 120 and 200, which fixes the columns at 80 points
        // whatever the canvas width is.
        points.push_back({40.0f + 80 * i, rowY(positions.at(static_cast<size_t>(i)).get<int>())});
    }
    points.push_back({w - 3, rowY(positions.at(2).get<int>())});
    const Shape path = Shape::polyline(points, 5);
    // Four layers from the bottom up: the shadow, a dark rim 1.5 points wider on each side, the
    // 5-point line itself and a thin highlight shifted up by 0.8.
    c.shadow(path, 0, 1, 1.5f, Color{0, 0, 0, 0.4f});
    c.fill(path.inflate(1.5f), color.shade(-0.55f));
    c.fill(path, color);
    c.fill(Shape::polyline(points, 1.6f).moved(0, -0.8f), Color{1, 1, 1, 0.55f});
    // A numbered disc sits at each end, 8 points in with a radius of 7, so it stays a point clear
    // of the edge. Each takes the height of the end it covers, as the two ends may lie in
    // different rows.
    for (const float x : {8.0f, w - 8.0f}) {
        const float y = x < w / 2 ? points.front().y : points.back().y;
        bevel(c, Shape::circle(x, y, 7), color, {.rim = 1.2f, .shadowBlur = 1});
        TextStyle style;
        style.size = 10;
        style.outline = 1;
        style.outlineColor = color.shade(-0.6f);
        ctx.text().drawCentered(c, std::to_string(line), style, x, y - 0.5f, 12);
    }
}

// A machine's face on the tower: a little cabinet with its theme, its best symbol and its name.
void machinePicture(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    const Shape body = Shape::roundedRect(2, 2, w - 4, h - 4, w * 0.1f);
    c.fill(body, Paint::vertical(themeTop(p, ctx), themeBottom(p, ctx), 0, h));
    scatterFaded(c, ctx, p.value("emojis", json::array()), w * 0.16f, 10, 0.25f);
    const json emojis = p.value("emojis", json::array());
    const std::string hero = p.value("hero", "");
    emblem(c, ctx, hero, p.value("name", ""), w / 2, h * 0.36f, w * 0.5f);
    const float reelTop = h * 0.62f, reelH = h * 0.17f, reelW = w * 0.24f;
    for (int i = 0; i < 3; ++i) {
        // Three reels with gaps of 4 are 3 * reelW + 8 wide; starting half of that to the left of
        // the middle centres the row.
        const float x = w / 2 - 1.5f * reelW - 4 + i * (reelW + 4);
        const Shape reel = Shape::roundedRect(x, reelTop, reelW, reelH, 4);
        c.fill(reel.inflate(1.2f), Color{0, 0, 0, 0.45f});
        c.fill(reel, Paint::vertical(Color::rgb(0xFFFFFF), Color::rgb(0xDADDE6), reelTop, reelTop + reelH));
        if (!emojis.empty()) {
            // Steps by two so that neighbouring reels differ when the list allows it: six emojis
            // give 0, 2, 4 and four give 0, 2, 0. The check above keeps the modulo from dividing
            // by zero.
            ctx.text().drawEmoji(c, emojis.at(static_cast<size_t>(i * 2) % emojis.size()).get<std::string>(),
                                 x + reelW / 2, reelTop + reelH / 2, reelH * 0.8f);
        }
    }
    TextStyle style;
    style.size = h * 0.085f;
    style.outline = h * 0.012f;
    style.outlineColor = Color::rgb(0x2a1d4a);
    style.shadowDy = h * 0.01f;
    ctx.text().drawCentered(c, p.value("name", ""), style, w / 2, h * 0.89f, w - 12);
}

// The collection puzzle: a scene of the theme that the game cuts into pieces.
void puzzle(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    c.fill(Shape::rect(0, 0, w, h), Paint::vertical(themeTop(p, ctx), themeBottom(p, ctx), 0, h));
    c.fill(Shape::circle(w * 0.5f, h * 0.5f, h * 0.45f),
           Paint::radial({w / 2, h / 2}, h * 0.45f, Color{1, 1, 1, 0.35f}, Color{1, 1, 1, 0}));
    const json emojis = p.value("emojis", json::array());
    for (size_t i = 0; i < emojis.size(); ++i) {
        // Spreads the emojis evenly round an ellipse, starting at the right and going clockwise
        // because y grows downward. With four, they land right, bottom, left and top. An empty
        // list skips the loop, and so the division.
        const float a = static_cast<float>(i) / emojis.size() * 6.2831853f;
        ctx.text().drawEmoji(c, emojis[i].get<std::string>(), w / 2 + std::cos(a) * w * 0.36f,
                             h / 2 + std::sin(a) * h * 0.34f, h * 0.24f);
    }
    // The hero comes last so that it covers any emoji of the ring that reaches the middle.
    emblem(c, ctx, p.value("hero", ""), p.value("name", ""), w / 2, h / 2, h * 0.46f);
}

// The picture of the level-up story: the tower in the evening sky with a banner.
void feedPicture(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    c.fill(Shape::rect(0, 0, w, h), Paint::vertical(Color::rgb(0x2B2A78), Color::rgb(0xF29E6B), 0, h));
    const float towerW = w * 0.3f, floorH = h * 0.085f;
    // One tone for each storey from the ground up; the loop below indexes this table directly, so
    // its count of 7 must not exceed the entries.
    static const uint32_t tones[] = {0xE2574C, 0x4FA3E0, 0x8E62C9, 0x3FB67A, 0xF2A93B, 0xE2689E, 0x3E7CC4};
    for (int i = 0; i < 7; ++i) {
        // Storeys are stacked upward from the bottom edge, each 1% of the width narrower per side
        // than the one below. The top one, i = 6, is 0.3w - 0.12w = 0.18w wide.
        const float y = h - (i + 1) * floorH, inset = i * w * 0.01f;
        // The extra point of height overlaps the storey below, which is already painted, so no sky
        // shows through the joint.
        const Shape storey =
            Shape::roundedRect(w / 2 - towerW / 2 + inset, y, towerW - 2 * inset, floorH + 1, 3);
        c.fill(storey, Paint::vertical(Color::rgb(tones[i]).shade(0.1f), Color::rgb(tones[i]).shade(-0.25f),
                                       y, y + floorH));
        c.fill(Shape::rect(w / 2 - towerW / 2 + inset - 2, y, towerW - 2 * inset + 4, 3), ctx.color("gold"));
    }
    // The star is placed above the roof, which lies seven floor heights up from the bottom edge.
    drawStar(c, w / 2, h - 7 * floorH - h * 0.06f, h * 0.07f, ctx.color("gold"),
             ctx.color("gold").shade(-0.5f));
    const Shape banner = Shape::roundedRect(w * 0.1f, h * 0.08f, w * 0.8f, h * 0.2f, h * 0.1f);
    bevel(c, banner, ctx.color("red"), {.rim = 2, .shadowBlur = 3, .shadowDy = 2});
    TextStyle style;
    style.size = h * 0.12f;
    style.outline = 2;
    style.outlineColor = ctx.color("red").shade(-0.6f);
    style.shadowDy = 1.5f;
    // The banner spans 0.08h to 0.28h, so its caption is centred on 0.18h; move the two together.
    ctx.text().drawCentered(c, p.value("caption", "Level Up!"), style, w / 2, h * 0.18f, w * 0.7f);
}

}  // namespace

// These names are what the "recipe" entries of the asset descriptions refer to, so renaming one
// breaks the entries that use it. RecipeBook::add throws if a name is already taken.
void addMachineRecipes(RecipeBook& book) {
    book.add("machineBackground", machineBackground);
    book.add("symbol", symbol);
    book.add("betLine", betLine);
    book.add("machinePicture", machinePicture);
    book.add("puzzle", puzzle);
    book.add("feedPicture", feedPicture);
}

}  // namespace assetgen
