/*
 * Paints the sky, clouds, tower storeys and fittings of a scene as layered vector shapes, from
 * back to front. Each recipe receives a canvas, its JSON parameters and a drawing context that
 * supplies colours, text and random numbers, and addTowerRecipes registers it under a name.
 * Coordinates are in points with y growing downwards; many are fractions of the canvas, mixed with
 * fixed sizes. Scattered details consume the context's random numbers in sequence, so adding or
 * removing a draw alters what follows it.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Drawing.h"
#include "RecipeBook.h"

namespace assetgen {

namespace {

using nlohmann::json;

// A tile of sky that stacks without seams: one colour at both edges, faint wisps inside.
void sky(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    c.fill(Shape::rect(0, 0, w, h), ctx.color(p, "color", "sky"));
    for (int i = 0; i < 9; ++i) {
        // Wisps are centred between 15% and 85% of the height and are at most 7 points thick,
        // which leaves the top and bottom edges plain for stacking. They may run out over the
        // right edge.
        const float x = ctx.random().between(0, w), y = ctx.random().between(h * 0.15f, h * 0.85f);
        const float len = ctx.random().between(40, 110);
        c.fill(Shape::capsule({x, y}, {x + len, y}, ctx.random().between(3, 7)), Color{1, 1, 1, 0.12f});
    }
}

// A puffy cloud made of overlapping circles on a flat base.
Shape cloudShape(float w, float h, Random& random, int puffs) {
    // The corner radius is half the base's height, so its ends are full half circles.
    Shape shape = Shape::roundedRect(w * 0.08f, h * 0.55f, w * 0.84f, h * 0.38f, h * 0.19f);
    for (int i = 0; i < puffs; ++i) {
        // Centres each puff in its own slot: five puffs give 0.1, 0.3, 0.5, 0.7 and 0.9, which map
        // to 0.196 to 0.804 of the width.
        const float t = (i + 0.5f) / puffs;
        // Puffs get smaller away from the middle: the factor is 1 at t = 0.5 and 0.8 at t = 0.1.
        const float r = h * random.between(0.22f, 0.36f) * (1.0f - 0.5f * std::abs(t - 0.5f));
        // The centre is raised by at most 0.9 of the radius above 62% of the height, so every puff
        // still reaches below the base's top edge at 55%.
        shape = shape.unite(
            Shape::circle(w * (0.12f + 0.76f * t), h * 0.62f - r * random.between(0.3f, 0.9f), r));
    }
    return shape;
}

// The top and bottom values set the span of the gradient and the size of the underside shading,
// not the position of the shape.
void paintCloud(Canvas& c, const Shape& shape, float top, float bottom, bool shadeUnderside = true) {
    c.shadow(shape, 0, 2, 4, Color{0.25f, 0.35f, 0.6f, 0.18f});
    c.fill(shape, Paint::vertical(Color::rgb(0xFFFFFF), Color::rgb(0xDCE6F5), top, bottom));
    if (shadeUnderside) {
        // A copy moved down minus a copy moved up leaves a crescent along the lower edge. For a
        // span of 100 points the offsets are 8 down and 4 up, so the band is about 12 points deep.
        c.fill(shape.moved(0, (bottom - top) * 0.08f).subtract(shape.moved(0, -(bottom - top) * 0.04f)),
               Color{0.7f, 0.78f, 0.92f, 0.35f});
    }
}

void cloud(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    const Shape shape = cloudShape(w, h, ctx.random(), p.value("puffs", 5));
    paintCloud(c, shape, 0, h);
}

// The curtain's halves: a wall of cloud with a puffy inner edge (the right half is the left one mirrored).
void cloudCurtain(Canvas& c, const json& p, DrawContext& ctx) {
    // The layout is always built as the left half and mirrored at the end, so both sides draw
    // their random numbers in the same way.
    const float w = c.widthPoints(), h = c.heightPoints();
    const bool right = p.value("side", "left") == "right";
    // Unbroken over 86% of the width from the outer edge: the game overlaps the closed halves by that part.
    Shape shape = Shape::rect(0, 0, w * 0.86f, h);
    // Circles sit h/12 apart with radii of at least h/20, so the vertical extents of neighbours
    // overlap. Their centres lie around the wall's edge at 86% of the width, which turns the
    // straight edge into bumps.
    for (int i = 0; i < 12; ++i) {
        const float y = h * (i + 0.5f) / 12;
        shape = shape.unite(
            Shape::circle(w * ctx.random().between(0.85f, 0.9f), y, h * ctx.random().between(0.05f, 0.075f)));
    }
    if (right) {
        // Must come before painting, since the shadow, the fill and the clipping of the inner
        // puffs all use the final shape.
        shape = shape.mirroredX(w / 2);
    }
    paintCloud(c, shape, 0, h, false);
    // Soft inner puffs, brighter at their middles, so the wall reads as billows rather than a flat sheet.
    for (int i = 0; i < 16; ++i) {
        const float x = ctx.random().between(w * 0.05f, w * 0.75f), y = ctx.random().between(0, h);
        const float r = ctx.random().between(26, 60);
        const float cx = right ? w - x : x;
        // Clipping to the wall keeps the puffs inside its outline. The bright centre sits 0.3 of
        // the radius above the middle, and the colour fades to full transparency, so no puff shows
        // a hard rim.
        c.fill(Shape::circle(cx, y, r).intersect(shape),
               Paint::radial({cx, y - r * 0.3f}, r, Color{1, 1, 1, 0.55f}, Color{0.86f, 0.9f, 0.97f, 0}));
    }
}

// Far mountains, in three layers from hazy to near.
void mountains(Canvas& c, const json&, DrawContext& ctx) {
    // Each nearer layer covers the one before it. Its base line lies 20% of the height lower, at
    // 25, 45 and 65%, and it has more peaks: 5, 7 and 9.
    const float w = c.widthPoints(), h = c.heightPoints();
    const Color layers[] = {Color::rgb(0xA9C7E8), Color::rgb(0x7FA6D6), Color::rgb(0x5C86BE)};
    for (int layer = 0; layer < 3; ++layer) {
        // The outline starts at the bottom left corner and ends at the bottom right, so the
        // polygon closes along the canvas's lower edge.
        std::vector<Point> points{{0, h}};
        const int peaks = 5 + layer * 2;
        for (int i = 0; i <= peaks * 2; ++i) {
            const float x = w * i / (peaks * 2.0f);
            const float base = h * (0.25f + layer * 0.2f);
            // Odd steps are peaks and even steps are valleys. In the far layer peaks fall between
            // 13 and 30% of the height and valleys between 40 and 55%, so the ridge always
            // zigzags.
            const float y = i % 2 == 1 ? base + ctx.random().between(-h * 0.12f, h * 0.05f)
                                       : base + h * ctx.random().between(0.15f, 0.3f);
            points.push_back({x, std::min(y, h)});
        }
        points.push_back({w, h});
        const Shape range = Shape::polygon(points);
        c.fill(range, Paint::vertical(layers[layer].shade(0.1f), layers[layer].shade(-0.1f), 0, h));
        if (layer == 0) {
            for (size_t i = 2; i + 1 < points.size(); i += 2) {
                const Point peak = points[i - 1];
                c.fill(Shape::polygon({peak, {peak.x + 12, peak.y + 10}, {peak.x - 12, peak.y + 10}})
                           .intersect(range),
                       Color{1, 1, 1, 0.75f});
            }
        }
    }
    // Fades from transparent to solid grass over the last 10 points, hiding the cut bottom of the
    // mountains.
    c.fill(Shape::rect(0, h - 10, w, 10),
           Paint::vertical(ctx.color("grass").withAlpha(0), ctx.color("grass"), h - 10, h));
}

// The city behind the tower and the plaza it stands on.
void towerBackground(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    const float ground = h - p.value("groundDepth", 65.0f);
    // The far row is painted first, paler and taller, so it shows above the nearer one.
    for (int layer = 0; layer < 2; ++layer) {
        const Color tone = layer == 0 ? Color::rgb(0x9DB4E0) : Color::rgb(0x7B8FC8);
        // Starting left of the canvas and running until x passes the width fills the skyline from
        // edge to edge, with buildings cut off at the sides.
        float x = -10;
        while (x < w) {
            // Taller towards the sides: the middle stands behind the tower itself.
            const float side = 0.55f + 0.9f * std::abs(x - w / 2) / (w / 2);
            const float bw = ctx.random().between(28, 60);
            // The side factor is 0.55 in the middle and 1.45 at the edges: a draw of 100 in the
            // far row gives about 72 points in the middle and 189 at the edge.
            const float bh = ctx.random().between(70, 150) * side * (layer == 0 ? 1.3f : 0.8f);
            // The extra 2 points reach below the ground line, where the plaza painted later covers
            // them.
            const Shape building = Shape::roundedRect(x, ground - bh, bw, bh + 2, 3);
            c.fill(building, tone);
            for (float wy = ground - bh + 8; wy < ground - 10; wy += 14) {
                for (float wx = x + 6; wx < x + bw - 8; wx += 10) {
                    // Every grid cell takes one random number and about 55% of the windows are
                    // lit. Larger buildings have more cells, so their size also shifts the numbers
                    // used by later ones.
                    if (ctx.random().unit() < 0.55f) {
                        c.fill(Shape::rect(wx, wy, 4, 6), Color::rgb(0xFFF1B8, 0.55f + layer * 0.2f));
                    }
                }
            }
            x += bw + ctx.random().between(2, 10);
        }
    }
    // Plaza: warm paving with a lighter band at the tower's feet.
    c.fill(Shape::rect(0, ground, w, h - ground),
           Paint::vertical(Color::rgb(0xD9B98A), Color::rgb(0xB89268), ground, h));
    // Joints between the paving slabs, one point wide and 24 apart.
    for (float x = 0; x < w; x += 24) {
        c.fill(Shape::rect(x, ground, 1, h - ground), Color{0.4f, 0.3f, 0.2f, 0.25f});
    }
    c.fill(Shape::rect(0, ground, w, 3), Color{1, 1, 1, 0.35f});
}

// What stands in front of the tower: hedges, lamps and the red carpet to the door.
void towerForeground(Canvas& c, const json&, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    const Color hedge = ctx.color("grass");
    // The carpet is a trapezoid, 12% of the width at the top and 24% at the bottom, which suggests
    // perspective. It comes first so that the lamp posts stand over its edges.
    c.fill(Shape::polygon({{w * 0.44f, h * 0.55f}, {w * 0.56f, h * 0.55f}, {w * 0.62f, h}, {w * 0.38f, h}}),
           Paint::vertical(ctx.color("red").shade(0.1f), ctx.color("red").shade(-0.3f), h * 0.5f, h));
    for (const float side : {0.0f, 1.0f}) {
        for (int i = 0; i < 6; ++i) {
            // Six bushes a side, 6% of the width apart: they start from 2% to 32% on the left and
            // from 64% to 94% on the right, leaving the middle to the carpet and lamps.
            const float x0 = side == 0 ? w * 0.02f + i * w * 0.06f : w * 0.64f + i * w * 0.06f;
            const Shape bush = Shape::circle(x0 + 14, h * 0.62f, 17)
                                   .unite(Shape::roundedRect(x0, h * 0.62f, 30, h * 0.38f, 6));
            // A dark shape under a slightly shrunken lighter one leaves a rim as wide as the
            // shrinkage, here 1.5 points. Other pieces below are outlined in the same way.
            c.fill(bush, hedge.shade(-0.4f));
            c.fill(bush.inflate(-1.5f),
                   Paint::vertical(hedge.shade(0.2f), hedge.shade(-0.15f), h * 0.45f, h));
            c.fill(Shape::circle(x0 + 9, h * 0.58f, 5), Color{1, 1, 1, 0.18f});
        }
        const float lamp = side == 0 ? w * 0.4f : w * 0.6f;
        c.fill(Shape::rect(lamp - 1.5f, h * 0.1f, 3, h * 0.9f), Color::rgb(0x2E2E44));
        // The faint halo goes under the bright bulb.
        c.fill(Shape::circle(lamp, h * 0.1f, 10), Color::rgb(0xFFF3B0, 0.35f));
        c.fill(Shape::circle(lamp, h * 0.1f, 5), Color::rgb(0xFFF8D8));
    }
}

// Colour sets for the tower's floors; floor n repeats every 15.
const uint32_t kFloorColors[] = {0xE2574C, 0x4FA3E0, 0x8E62C9, 0x3FB67A, 0xF2A93B,
                                 0xE2689E, 0x3E7CC4, 0x67C2B8, 0xD8593A, 0x6A5ACD,
                                 0x2FA6A0, 0xE0873A, 0xB04FA8, 0x4CAF50, 0x3B6FB6};

// One storey of the casino tower: ceiling slab, back wall with lit panels and a carpet, base slab.
void floorStorey(Canvas& c, const json& p, DrawContext& ctx) {
    // Works from back to front: wall, wall pattern, carpet, pillars, slabs, bulbs. The slabs hide
    // the ends of what was painted before them, so they must follow the wall and pillars.
    const float w = c.widthPoints(), h = c.heightPoints();
    const int index = p.value("index", 1);
    // A named colour wins over the palette. Otherwise the index counts from 1 and wraps: 1 and 16
    // both take entry 0, and adding 15 lets index 0 take entry 14 instead of a negative one.
    const Color wall = p.contains("color") ? ctx.color(p["color"].get<std::string>())
                                           : Color::rgb(kFloorColors[(index - 1 + 15) % 15]);
    const Color stone = Color::rgb(0xEDE3D1);
    const float slab = 24, inset = 10;
    // Back wall.
    const Shape room = Shape::rect(inset, slab - 2, w - 2 * inset, h - 2 * slab + 4);
    c.fill(room, Paint::vertical(wall.shade(0.15f), wall.shade(-0.35f), slab, h - slab));
    // Each floor of a run of three dresses its wall differently: lit panels, arched windows, a diamond paper.
    const float panelW = (w - 2 * inset - 24) / 5.0f, panelTop = slab + 10, panelH = h - 2 * slab - 40;
    // Since 15 is a multiple of 3, a positive index that repeats a palette colour also repeats its
    // wall pattern.
    switch (index % 3) {
        case 1:
            for (int i = 0; i < 5; ++i) {
                const float x = inset + 12 + i * panelW;
                c.fill(Shape::roundedRect(x + 4, panelTop, panelW - 8, panelH, 6),
                       wall.shade(0.25f).withAlpha(0.5f));
            }
            break;
        case 2:
            for (int i = 0; i < 5; ++i) {
                const float x = inset + 12 + i * panelW + 8, aw = panelW - 16;
                // A circle as wide as the window, centred on the body's top edge, gives it a round
                // head that ends exactly at panelTop.
                const Shape arch = Shape::roundedRect(x, panelTop + aw / 2, aw, panelH - aw / 2, 2)
                                       .unite(Shape::circle(x + aw / 2, panelTop + aw / 2, aw / 2));
                // The frame is the same arch grown by 2 points; the window is then painted over
                // its middle.
                c.fill(arch.inflate(2), wall.shade(0.3f).withAlpha(0.6f));
                c.fill(arch, Paint::vertical(Color::rgb(0x2B2A78), Color::rgb(0x7E6BD6), panelTop,
                                             panelTop + panelH));
                c.fill(Shape::circle(x + aw * 0.7f, panelTop + aw * 0.5f, 1.5f), Color{1, 1, 1, 0.8f});
            }
            break;
        default:
            for (float y = slab - 2; y < h - slab; y += 14) {
                // Alternate rows shift by 10, half the spacing, to form a lattice: y = 22 gives 22
                // / 14 = 1 and a shift, y = 36 gives 2 and none. Diamonds at the borders are cut
                // to the room.
                for (float x = inset + ((static_cast<int>(y) / 14) % 2) * 10; x < w - inset; x += 20) {
                    c.fill(Shape::polygon({{x, y - 6}, {x + 6, y}, {x, y + 6}, {x - 6, y}}).intersect(room),
                           wall.shade(0.2f).withAlpha(0.35f));
                }
            }
            break;
    }
    // Carpet.
    c.fill(Shape::rect(inset, h - slab - 18, w - 2 * inset, 18),
           Paint::vertical(Color::rgb(0x7A2140), Color::rgb(0x521530), h - slab - 18, h - slab));
    // Gold stars in a row 16 points apart, on the middle line of the 18-point carpet.
    for (float x = inset + 6; x < w - inset; x += 16) {
        c.fill(Shape::star(x, h - slab - 9, 3, 1.2f, 4), ctx.color("gold").withAlpha(0.5f));
    }
    // Pillars at both ends.
    for (const float x : {0.0f, w - inset - 8}) {
        // Each pillar is 18 points wide, covering the bare inset and 8 points of the wall, and its
        // ends run 4 points under the slabs.
        const Shape pillar = Shape::rect(x, slab - 4, inset + 8, h - 2 * slab + 8);
        c.fill(pillar, Paint::linear({x, 0}, {x + inset + 8, 0}, stone.shade(0.1f), stone.shade(-0.25f)));
    }
    // Slabs with a gold trim and a strip of marquee bulbs under the ceiling.
    for (const float y : {0.0f, h - slab}) {
        // The same slab is drawn at the top and bottom; the shrunken second fill leaves a dark rim
        // of 1.2 points.
        const Shape s = Shape::roundedRect(0, y, w, slab, 4);
        c.fill(s, stone.shade(-0.45f));
        c.fill(s.inflate(-1.2f), Paint::vertical(stone.shade(0.25f), stone.shade(-0.2f), y, y + slab));
        c.fill(Shape::rect(2, y + slab - 6, w - 4, 3), ctx.color("gold"));
    }
    // Painted last so that the bulbs also show in front of the pillars.
    for (float x = 14; x < w - 10; x += 16) {
        c.fill(Shape::circle(x, slab + 3, 2.4f), Color::rgb(0xFFF3B0));
    }
}

// The ground floor: the entrance hall with its doors and awning.
void floorGround(Canvas& c, const json& p, DrawContext& ctx) {
    // Draws a complete storey and adds the entrance on top. The new JSON carries only a colour, so
    // the index falls back to 1 and the wall gets lit panels.
    floorStorey(c, json{{"color", p.value("color", "royal")}}, ctx);
    const float w = c.widthPoints(), h = c.heightPoints();
    // The door is centred at 62% of the width and stands on the base slab; the 24 repeats the slab
    // height in floorStorey and must change with it.
    const float doorW = 80, doorH = 66, doorX = w * 0.62f - doorW / 2, doorY = h - 24 - doorH;
    // The frame is 6 points larger on the left, right and top, but ends level with the door at the
    // bottom, so no gold runs along the threshold.
    c.fill(Shape::roundedRect(doorX - 6, doorY - 6, doorW + 12, doorH + 8, 10),
           ctx.color("gold").shade(-0.3f));
    c.fill(Shape::roundedRect(doorX, doorY, doorW, doorH + 2, 8),
           Paint::vertical(Color::rgb(0xBFE6FF), Color::rgb(0x6FA8D8), doorY, doorY + doorH));
    c.fill(Shape::rect(doorX + doorW / 2 - 1, doorY, 2, doorH), Color::rgb(0x3A4A7A));
    // Striped awning over the door.
    const float awningY = doorY - 20;
    // Eight stripes of (80 + 28) / 8 = 13.5 points overhang the door by 14 on each side. Each
    // flares by 2 points at the bottom, so neighbours overlap there and leave no gaps.
    for (int i = 0; i < 8; ++i) {
        const float x = doorX - 14 + i * (doorW + 28) / 8;
        c.fill(Shape::polygon({{x, awningY},
                               {x + (doorW + 28) / 8, awningY},
                               {x + (doorW + 28) / 8 + 2, awningY + 16},
                               {x - 2, awningY + 16}}),
               i % 2 == 0 ? ctx.color("red") : Color::rgb(0xFFFFFF));
    }
}

// The floor under construction: girders, scaffolding and cones; the builder waits here.
void floorConstruction(Canvas& c, const json&, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    const Color steel = Color::rgb(0xE08A2E);
    // The same slab height as in floorStorey, so this deck lines up with the finished floors.
    const float slab = 24;
    const Shape deck = Shape::roundedRect(0, h - slab, w, slab, 4);
    c.fill(deck, Color::rgb(0x6B6B7A));
    c.fill(deck.inflate(-1.2f), Paint::vertical(Color::rgb(0xB8B8C4), Color::rgb(0x8A8A98), h - slab, h));
    // Slanted yellow stripes, 10 points wide in every 20, so the grey deck shows between them as a
    // warning pattern.
    for (float x = 0; x < w; x += 20) {
        c.fill(Shape::polygon({{x, h - 8}, {x + 10, h - 8}, {x + 16, h - 2}, {x + 6, h - 2}}),
               Color::rgb(0xF5C542));
    }
    // Three posts of 10 points: one 8 points in from each side and one in the middle. They end 2
    // points inside the deck so that they look planted in it.
    for (const float x : {8.0f, w * 0.5f - 5, w - 18}) {
        c.fill(Shape::rect(x, 8, 10, h - slab - 6), steel.shade(-0.3f));
        c.fill(Shape::rect(x + 2, 8, 6, h - slab - 6), steel);
    }
    c.fill(Shape::rect(4, 4, w - 8, 9), steel.shade(-0.3f));
    c.fill(Shape::rect(4, 6, w - 8, 5), steel);
    for (int i = 0; i < 2; ++i) {
        // The two bays run between the facing edges of the posts: from 18 to half the width less
        // 5, then from half the width plus 5 to w - 18.
        const float x0 = i == 0 ? 18.0f : w * 0.5f + 5;
        const float x1 = i == 0 ? w * 0.5f - 5 : w - 18;
        // A new cross starts while more than 10 points of the bay remain, so the last one may
        // reach past the post.
        for (float x = x0; x < x1 - 10; x += 30) {
            c.fill(Shape::capsule({x, 13}, {x + 30, h - slab}, 3), steel.shade(-0.15f).withAlpha(0.9f));
            c.fill(Shape::capsule({x + 30, 13}, {x, h - slab}, 3), steel.shade(-0.15f).withAlpha(0.9f));
        }
    }
    for (const float x : {w * 0.2f, w * 0.8f}) {
        const Shape cone = Shape::polygon({{x, h - slab - 22}, {x + 8, h - slab}, {x - 8, h - slab}});
        c.fill(cone, Color::rgb(0xF26B1D));
        // Cutting the band with the cone makes its ends follow the sloping sides.
        c.fill(cone.intersect(Shape::rect(x - 10, h - slab - 13, 20, 4)), Color::rgb(0xFFFFFF));
    }
    (void)ctx;
}

// The crane's cable down to its hook; drawn for the right-hand side (the left one is mirrored by the game).
void hook(Canvas& c, const json&, DrawContext&) {
    const float w = c.widthPoints(), h = c.heightPoints();
    // The margins of 14 and 22 hold the hook below the cable's end: the curl reaches 9.5 points to
    // the right and 19.5 down from there.
    const Point top{2, 2}, bottom{w - 14, h - 22};
    c.fill(Shape::capsule(top, bottom, 2.2f), Color::rgb(0x3A3A48));
    const Shape block = Shape::roundedRect(bottom.x - 7, bottom.y - 10, 14, 14, 3);
    c.fill(block, Color::rgb(0xF5C542).shade(-0.4f));
    c.fill(block.inflate(-1), Color::rgb(0xF5C542));
    // A ring with its upper left part cut away gives the open hook. The short capsule then joins
    // it to the block above, and both are filled as one shape.
    const Shape curl = Shape::circle(bottom.x + 2, bottom.y + 12, 6)
                           .outline(3)
                           .subtract(Shape::rect(bottom.x - 8, bottom.y, 8, 12));
    c.fill(curl.unite(Shape::capsule({bottom.x, bottom.y + 2}, {bottom.x, bottom.y + 8}, 3)),
           Color::rgb(0x55555F));
}

// The ring the hook catches; the back half goes behind the hook and the front half over it.
void loop(Canvas& c, const json& p, DrawContext&) {
    const float w = c.widthPoints(), h = c.heightPoints();
    const Shape ring = Shape::ellipse(w / 2, h * 0.45f, w / 2 - 2, h * 0.4f).outline(3);
    const bool front = p.value("part", "back") == "front";
    // Both parts build the same ring and cut it at its centre line, 45% of the height, so the two
    // pictures meet exactly when laid over each other.
    const Shape half =
        ring.intersect(front ? Shape::rect(0, h * 0.45f, w, h) : Shape::rect(0, 0, w, h * 0.45f));
    c.fill(half, Color::rgb(0x55555F));
    c.fill(half.inflate(-1), Color::rgb(0x9A9AA8));
    // Only the front gets the mounting plate, which covers the lowest part of the ring.
    if (front) {
        c.fill(Shape::roundedRect(w * 0.2f, h * 0.8f, w * 0.6f, h * 0.2f, 2), Color::rgb(0x55555F));
    }
}

// "part" chooses between two pictures: "surround" paints the basin and returns early, and any
// other value paints the spout.
void nozzle(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    const Color stone = Color::rgb(0xE7DCCB);
    if (p.value("part", "nozzle") == "surround") {
        const Shape basin = Shape::ellipse(w / 2, h * 0.5f, w / 2 - 2, h * 0.45f);
        c.shadow(basin, 0, 2, 3, Color{0, 0, 0, 0.35f});
        c.fill(basin, stone.shade(-0.4f));
        c.fill(basin.inflate(-2), Paint::vertical(stone.shade(0.2f), stone.shade(-0.15f), 0, h));
        // The water is smaller than the basin and centred a little higher, which leaves a thicker
        // stone lip at the front.
        c.fill(Shape::ellipse(w / 2, h * 0.45f, w / 2 - 9, h * 0.28f),
               Paint::vertical(Color::rgb(0x6FC3F0), Color::rgb(0x3E8FD0), 0, h));
        c.fill(Shape::ellipse(w * 0.4f, h * 0.38f, w * 0.12f, h * 0.06f), Color{1, 1, 1, 0.45f});
        return;
    }
    // The two boxes overlap between 45 and 50% of the height, so they merge into one outline and
    // the bevel runs around both without a seam.
    const Shape spout = Shape::roundedRect(w * 0.3f, 0, w * 0.4f, h * 0.5f, 3)
                            .unite(Shape::roundedRect(w * 0.1f, h * 0.45f, w * 0.8f, h * 0.5f, 5));
    bevel(c, spout, ctx.color("gold"), {.rim = 1.2f, .shadowBlur = 1.5f});
}

// A water drop for the fountain's emitter: white, so the emitter's colours tint it.
void droplet(Canvas& c, const json&, DrawContext&) {
    const float w = c.widthPoints(), h = c.heightPoints();
    // The circle stops half a point short of the nearest canvas edges while the gradient ends at
    // the full radius, so the drop is almost transparent where it is cut.
    c.fill(Shape::circle(w / 2, h / 2, std::min(w, h) / 2 - 0.5f),
           Paint::radial({w / 2, h / 2}, std::min(w, h) / 2, Color{1, 1, 1, 1}, Color{1, 1, 1, 0}));
}

// Neon signs that dress the lobby.
void sign(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    const Shape board = Shape::roundedRect(2, 2, w - 4, h - 4, 10);
    c.shadow(board, 0, 2, 3, Color{0, 0, 0, 0.4f});
    c.fill(board, ctx.color("gold").shade(-0.3f));
    c.fill(board.inflate(-2.5f), Paint::vertical(ctx.color("panelTop"), ctx.color("panelBottom"), 0, h));
    // Text is sized from the board's height and shrunk if it would be wider than the canvas less
    // 20 points. The outline is a darker shade of the text colour, so choosing one colour sets
    // both.
    TextStyle style;
    style.size = h * 0.42f;
    style.color = ctx.color(p, "color", "goldLight");
    style.outline = 1.5f;
    style.outlineColor = style.color.shade(-0.6f);
    style.shadowDy = 1;
    ctx.text().drawCentered(c, p.value("text", "Slots"), style, w / 2, h / 2, w - 20);
    // Two rows of bulbs, 10 points apart and 6 in from the top and bottom, painted after the text.
    for (float x = 10; x < w - 6; x += 10) {
        c.fill(Shape::circle(x, 6, 1.6f), Color::rgb(0xFFF3B0));
        c.fill(Shape::circle(x, h - 6, 1.6f), Color::rgb(0xFFF3B0));
    }
}

}  // namespace

// These names are the keys the recipes are registered under, so renaming one affects whatever asks
// for it. Only "floor" differs from its function, floorStorey.
void addTowerRecipes(RecipeBook& book) {
    book.add("sky", sky);
    book.add("cloud", cloud);
    book.add("cloudCurtain", cloudCurtain);
    book.add("mountains", mountains);
    book.add("towerBackground", towerBackground);
    book.add("towerForeground", towerForeground);
    book.add("floor", floorStorey);
    book.add("floorGround", floorGround);
    book.add("floorConstruction", floorConstruction);
    book.add("hook", hook);
    book.add("loop", loop);
    book.add("nozzle", nozzle);
    book.add("droplet", droplet);
    book.add("sign", sign);
}

}  // namespace assetgen
