#include <algorithm>
#include <cmath>

#include "Drawing.h"
#include "RecipeBook.h"

namespace assetgen {

namespace {

using nlohmann::json;

float radiusOf(const json& params, float fallback) {
    return params.value("radius", fallback);
}

void caption(Canvas& c, const json& p, DrawContext& ctx, float cx, float cy, float maxWidth) {
    if (!p.contains("caption")) {
        return;
    }
    TextStyle style;
    style.size = p.value("captionSize", 16.0f);
    style.outline = p.value("captionOutline", 1.5f);
    style.outlineColor = ctx.color(p, "captionRim", "ink");
    style.color = ctx.color(p, "captionColor", "white");
    style.shadowDy = 1;
    ctx.text().drawCentered(c, p["caption"].get<std::string>(), style, cx, cy, maxWidth);
}

// Full-canvas flat colour, optionally rounded: tint and stretch sources such as "blank" or the rounded boxes.
void solid(Canvas& c, const json& p, DrawContext& ctx) {
    c.fill(Shape::roundedRect(0, 0, c.widthPoints(), c.heightPoints(), radiusOf(p, 0)),
           ctx.color(p, "color", "white"));
}

// A rounded, top-lit button. Its untinted face is a deep slate, so the white captions read on it and on every
// tint the game lays over it: a tint multiplies the face and can only darken it further.
void button(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    const float margin = 1.5f;
    const Shape body = Shape::roundedRect(margin, margin * 0.5f, w - 2 * margin, h - 2 * margin,
                                          radiusOf(p, std::min(h * 0.35f, 12.0f)));
    bevel(
        c, body, ctx.color(p, "color", "buttonFace"),
        {.rim = 1.5f, .shadowBlur = 1.2f, .shadowDy = 1.0f, .gloss = p.value("gloss", 0.16f), .lift = 0.2f});
    if (p.contains("glyph")) {
        const float s = std::min(w, h) * p.value("glyphScale", 0.55f);
        drawGlyph(c, p["glyph"], {w / 2 - s / 2, h / 2 - s / 2 - 0.5f, w / 2 + s / 2, h / 2 + s / 2 - 0.5f},
                  ctx.color(p, "glyphColor", "white"));
    }
    caption(c, p, ctx, w / 2, h / 2 - 1, w - 16);
}

void roundButton(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    const float r = std::min(w, h) / 2 - 1.5f;
    bevel(c, Shape::circle(w / 2, h / 2 - 0.5f, r), ctx.color(p, "color", "red"),
          {.rim = 2, .shadowBlur = 1.2f});
    const float s = r * p.value("glyphScale", 1.0f);
    drawGlyph(c, p.value("glyph", "close"),
              {w / 2 - s / 2, h / 2 - s / 2 - 0.5f, w / 2 + s / 2, h / 2 + s / 2 - 0.5f},
              ctx.color(p, "glyphColor", "white"));
}

// Dialog faces: a gold rim around a light cream face under a deeper pale-gold header band, light enough for
// the dark and blue texts the dialogs set on them; the white titles carry their own dark stroke.
void panel(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    const float r = radiusOf(p, 16), rim = p.value("rim", 4.0f), m = p.value("margin", 3.0f);
    const Shape outer = Shape::roundedRect(m, m, w - 2 * m, h - 2 * m, r);
    c.shadow(outer, 0, 2, 3, Color{0, 0, 0, 0.4f});
    const Color rimColor = ctx.color(p, "rimColor", "gold");
    c.fill(outer, Paint::vertical(rimColor.shade(0.35f), rimColor.shade(-0.25f), m, h - m));
    const Shape inner = outer.inflate(-rim);
    const Color top = ctx.color(p, "top", "dialogTop"), bottom = ctx.color(p, "bottom", "dialogBottom");
    c.fill(inner, Paint::vertical(top, bottom, m + rim, h - m - rim));
    if (p.value("band", false)) {
        const float bandBottom = m + rim + p.value("bandHeight", 48.0f);
        const Color band = ctx.color(p, "bandColor", "dialogBand");
        c.fill(inner.intersect(Shape::rect(0, 0, w, bandBottom)),
               Paint::vertical(band.shade(0.35f), band, m + rim, bandBottom));
        c.fill(inner.intersect(Shape::rect(0, bandBottom - 1, w, 1.5f)), rimColor.shade(-0.1f));
    }
    c.stroke(inner.inflate(-2.5f), 1.0f, rimColor.withAlpha(0.45f));
    // Scattered gold sparkles keep large faces from looking flat; faint, so that no text loses contrast.
    const int sparkles = p.value("sparkles", 0);
    for (int i = 0; i < sparkles; ++i) {
        const float x = ctx.random().between(m + rim + 8, w - m - rim - 8);
        const float y = ctx.random().between(m + rim + 8, h - m - rim - 8);
        const float s = ctx.random().between(1.0f, 2.4f);
        c.fill(Shape::star(x, y, s * 1.8f, s * 0.45f, 4),
               rimColor.withAlpha(ctx.random().between(0.15f, 0.3f)));
    }
}

void entry(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    const Shape box = Shape::roundedRect(0.5f, 0.5f, w - 1, h - 1, 3);
    c.fill(box, ctx.color(p, "rim", "entryRim"));
    c.fill(box.inflate(-1.5f), Paint::vertical(Color::rgb(0xE9ECF3), Color::rgb(0xFFFFFF), 0, 6));
}

void checkbox(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    if (p.value("check", false)) {
        drawGlyph(c, "check", {1, 1, w - 1, h - 1}, ctx.color(p, "color", "green"));
        return;
    }
    const Shape box = Shape::roundedRect(1.5f, 1.5f, w - 3, h - 3, 4);
    c.shadow(box, 0, 1, 1, Color{0, 0, 0, 0.3f});
    c.fill(box, ctx.color("ink"));
    c.fill(box.inflate(-1.5f), Paint::vertical(Color::rgb(0xDDE3EE), Color::rgb(0xFFFFFF), 0, h));
}

// The loading and experience bars: a dark track, or a glossy fill.
void bar(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    const Shape body = Shape::roundedRect(0.5f, 0.5f, w - 1, h - 1, std::min(h / 2 - 0.5f, 6.0f));
    if (p.value("track", false)) {
        c.fill(body, ctx.color("ink"));
        c.fill(body.inflate(-1.2f), Paint::vertical(Color::rgb(0x141A36), Color::rgb(0x2E3A6E), 0, h));
        return;
    }
    const Color base = ctx.color(p, "color", "green");
    c.fill(body, base.shade(-0.45f));
    c.fill(body.inflate(-1), Paint::vertical(base.shade(0.35f), base.shade(-0.15f), 0, h));
    c.gloss(body.inflate(-1), 0.5f);
}

// One frame of the light that sweeps across a button: a soft diagonal band clipped to the button's shape.
void sheen(Canvas& c, const json& p, DrawContext&) {
    const float w = c.widthPoints(), h = c.heightPoints();
    const int index = p.value("index", 1), last = p.value("last", 21);
    const float t = static_cast<float>(index - 1) / static_cast<float>(std::max(1, last - 1));
    const float slant = h * 0.6f;
    // From just off the left edge (first frame) to just off the right edge (last frame).
    const float bandX = -14 + t * (w + slant + 14);
    const Shape body = Shape::roundedRect(1.5f, 0.75f, w - 3, h - 3, std::min(h * 0.35f, 12.0f));
    const Shape band =
        Shape::polygon({{bandX, 0}, {bandX + 14, 0}, {bandX + 14 - slant, h}, {bandX - slant, h}});
    // Fade the band in and out at the ends of the sweep.
    const float fade = std::sin(t * 3.14159f);
    c.fill(band.intersect(body), Color{1, 1, 1, 0.55f * fade});
    c.fill(band.inflate(3).intersect(body), Color{1, 1, 1, 0.18f * fade});
}

// A border with a see-through window (the reel frame lies over the turning symbols).
void frame(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    const float thickness = p.value("thickness", 6.0f);
    // The outer corners stay nearly square so the frame covers whatever is drawn behind its box.
    const Shape outer = Shape::roundedRect(0, 0, w, h, p.value("outerRadius", radiusOf(p, 10)));
    const Shape window = Shape::roundedRect(thickness, thickness, w - 2 * thickness, h - 2 * thickness,
                                            std::max(2.0f, radiusOf(p, 10) - thickness + 2));
    const Color base = ctx.color(p, "color", "gold");
    c.fill(outer.subtract(window), base.shade(-0.5f));
    c.fill(outer.inflate(-1).subtract(window.inflate(1)),
           Paint::vertical(base.shade(0.4f), base.shade(-0.2f), 0, h));
    c.stroke(window.inflate(0.5f), 1.0f, Color{0, 0, 0, 0.45f});
    // Inner shadow at the window's top edge gives the reels depth.
    c.fill(window.intersect(Shape::rect(0, thickness, w, 6)),
           Paint::vertical(Color{0, 0, 0, 0.3f}, Color{0, 0, 0, 0}, thickness, thickness + 6));
}

void socialLogin(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    const Shape body = Shape::roundedRect(1.5f, 1, w - 3, h - 3, 10);
    bevel(c, body, ctx.color("social"), {.rim = 1.5f, .shadowBlur = 1.5f});
    const float s = h * 0.62f;
    c.fill(Shape::roundedRect(8, h / 2 - s / 2 - 1, s, s, 6), Color{1, 1, 1, 0.95f});
    drawGlyph(c, "person", {10, h / 2 - s / 2 + 1, 6 + s, h / 2 + s / 2 - 2}, ctx.color("social"));
    TextStyle style;
    style.size = p.value("captionSize", 18.0f);
    style.outline = 1;
    style.outlineColor = ctx.color("social").shade(-0.5f);
    style.shadowDy = 1;
    ctx.text().drawCentered(c, p.value("caption", "Connect"), style, (s + 10 + w) / 2, h / 2 - 1, w - s - 24);
}

// The wait indicator's dots, deep so that they show on the light dialog faces it turns on.
void spinner(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints(), r = std::min(w, h) / 2;
    const Color dot = ctx.color(p, "color", "royal");
    for (int i = 0; i < 12; ++i) {
        const float angle = i * 3.14159265f / 6;
        const float x = w / 2 + std::sin(angle) * r * 0.72f, y = h / 2 - std::cos(angle) * r * 0.72f;
        c.fill(Shape::circle(x, y, r * 0.13f), dot.withAlpha(0.15f + 0.85f * (i / 11.0f)));
    }
}

void profile(Canvas& c, const json&, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    const Shape box = Shape::roundedRect(1, 1, w - 2, h - 2, 6);
    c.fill(box, ctx.color("ink"));
    c.fill(box.inflate(-1.5f), Paint::vertical(Color::rgb(0x9FB3D9), Color::rgb(0x6A7FB0), 0, h));
    drawGlyph(c, "person", {w * 0.12f, h * 0.14f, w * 0.88f, h * 0.98f}, Color::rgb(0xEEF2FA));
}

// The frame of a machine on the tower; the gold one marks a machine with all three stars.
void machineFrame(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    const Color base = ctx.color(p, "color", "silver");
    const Shape outer = Shape::roundedRect(2, 2, w - 4, h - 4, 16);
    const Shape window = Shape::roundedRect(13, 13, w - 26, h - 40, 8);
    c.shadow(outer.subtract(window), 0, 2, 2.5f, Color{0, 0, 0, 0.4f});
    c.fill(outer.subtract(window), base.shade(-0.5f));
    c.fill(outer.inflate(-1.5f).subtract(window.inflate(1.5f)),
           Paint::linear({0, 0}, {w, h}, base.shade(0.5f), base.shade(-0.2f)));
    c.gloss(outer.inflate(-1.5f).subtract(window.inflate(1.5f)), 0.3f);
    // Bulbs around the frame, as on a casino sign.
    const int across = 6, down = 7;
    for (int i = 0; i < across; ++i) {
        const float x = 20 + i * (w - 40) / (across - 1);
        for (const float y : {7.5f, h - 20.0f}) {
            c.fill(Shape::circle(x, y, 2.6f), Color::rgb(0xFFF6C8));
            c.fill(Shape::circle(x, y, 1.3f), Color{1, 1, 1, 1});
        }
    }
    for (int i = 1; i < down - 1; ++i) {
        const float y = 14 + i * (h - 48) / (down - 1);
        for (const float x : {7.5f, w - 7.5f}) {
            c.fill(Shape::circle(x, y, 2.6f), Color::rgb(0xFFF6C8));
        }
    }
    // A base plate under the window, where the tower writes nothing but the stars sit above.
    const Shape plate = Shape::roundedRect(w * 0.2f, h - 27, w * 0.6f, 14, 7);
    c.fill(plate, base.shade(-0.35f));
    c.fill(plate.inflate(-1.2f), Paint::vertical(base.shade(0.3f), base.shade(-0.1f), h - 27, h - 13));
}

// Placeholder while a machine picture downloads: a soft card with a reel silhouette.
void holder(Canvas& c, const json&, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    const Shape card = Shape::roundedRect(2, 2, w - 4, h - 4, std::min(w, h) * 0.12f);
    c.fill(card, Paint::vertical(ctx.color("panelTop").shade(0.15f), ctx.color("panelBottom"), 0, h));
    c.stroke(card.inflate(-1), 1.5f, Color{1, 1, 1, 0.25f});
    const float rw = w * 0.2f, rh = h * 0.34f, top = h * 0.33f;
    for (int i = 0; i < 3; ++i) {
        const float x = w / 2 - 1.6f * rw + i * 1.1f * rw;
        c.fill(Shape::roundedRect(x, top, rw, rh, rw * 0.2f), Color{1, 1, 1, 0.28f});
    }
}

// The game's name: gold letters with a dark rim and a star above the first letter.
void title(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    const Shape plaque = Shape::roundedRect(4, h * 0.18f, w - 8, h * 0.7f, h * 0.3f);
    c.shadow(plaque, 0, 2, 3, Color{0, 0, 0, 0.35f});
    c.fill(plaque, ctx.color("gold").shade(-0.35f));
    c.fill(plaque.inflate(-2.5f),
           Paint::vertical(ctx.color("purple").shade(0.15f), ctx.color("panelBottom"), h * 0.18f, h * 0.88f));
    TextStyle style;
    style.size = h * p.value("textScale", 0.52f);
    style.color = ctx.color("goldLight");
    style.outline = h * 0.035f;
    style.outlineColor = ctx.color("gold").shade(-0.55f);
    style.shadowDy = h * 0.03f;
    ctx.text().drawCentered(c, p.value("text", "Vantorra"), style, w / 2, h * 0.55f, w - 24);
    drawStar(c, w * 0.12f, h * 0.2f, h * 0.17f, ctx.color("gold"), ctx.color("gold").shade(-0.5f));
    drawStar(c, w * 0.9f, h * 0.82f, h * 0.11f, ctx.color("gold"), ctx.color("gold").shade(-0.5f));
}

// The first picture a player sees: the tower rising into an evening sky, with the game's name.
void splash(Canvas& c, const json&, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    c.fill(Shape::rect(0, 0, w, h), Paint::vertical(Color::rgb(0x2B2A78), Color::rgb(0xF29E6B), 0, h));
    for (int i = 0; i < 40; ++i) {
        const float x = ctx.random().between(0, w), y = ctx.random().between(0, h * 0.5f);
        c.fill(Shape::star(x, y, ctx.random().between(1, 2.5f), 0.5f, 4),
               Color{1, 1, 1, ctx.random().between(0.3f, 0.9f)});
    }
    c.fill(Shape::ellipse(w / 2, h + 40, w * 0.8f, 110), Color::rgb(0x3E2F6E));
    const float towerW = 120, floorH = 34;
    for (int i = 0; i < 6; ++i) {
        const float y = h - 40 - (i + 1) * floorH;
        const float inset = i * 4.0f;
        const Shape storey =
            Shape::roundedRect(w / 2 - towerW / 2 + inset, y, towerW - 2 * inset, floorH + 2, 4);
        const uint32_t tones[] = {0xE2574C, 0x4FA3E0, 0x8E62C9, 0x3FB67A, 0xF2A93B, 0xE2689E};
        c.fill(storey, Color::rgb(tones[i]).shade(-0.3f));
        c.fill(storey.inflate(-1.5f), Paint::vertical(Color::rgb(tones[i]).shade(0.1f),
                                                      Color::rgb(tones[i]).shade(-0.2f), y, y + floorH));
        for (float x = w / 2 - towerW / 2 + inset + 10; x < w / 2 + towerW / 2 - inset - 10; x += 16) {
            c.fill(Shape::roundedRect(x, y + 9, 8, 14, 2), Color::rgb(0xFFF1B8));
        }
        c.fill(Shape::rect(w / 2 - towerW / 2 + inset - 2, y, towerW - 2 * inset + 4, 4), ctx.color("gold"));
    }
    drawStar(c, w / 2, h - 40 - 6 * floorH - 14, 12, ctx.color("gold"), ctx.color("gold").shade(-0.5f));
    Canvas logo = Canvas::ofPoints(260, 110, c.scale());
    title(logo, json::object(), ctx);
    c.blit(logo, static_cast<int>((w / 2 - 130) * c.scale()), static_cast<int>(14 * c.scale()));
}

}  // namespace

void addUiRecipes(RecipeBook& book) {
    book.add("solid", solid);
    book.add("button", button);
    book.add("roundButton", roundButton);
    book.add("panel", panel);
    book.add("entry", entry);
    book.add("checkbox", checkbox);
    book.add("bar", bar);
    book.add("sheen", sheen);
    book.add("frame", frame);
    book.add("socialLogin", socialLogin);
    book.add("spinner", spinner);
    book.add("profile", profile);
    book.add("machineFrame", machineFrame);
    book.add("holder", holder);
    book.add("title", title);
    book.add("splash", splash);
}

}  // namespace assetgen
