/*
 * Draws a cartoon builder in one of a fixed set of poses and registers it as a recipe. builder()
 * looks the pose up by name, derives a unit length from the canvas height and paints the figure
 * from back to front into a separate layer. That layer then goes onto the target canvas over a
 * soft ground shadow, after being rotated pixel by pixel if the pose leans. The order of the fills
 * is the depth order, since what is drawn later covers what came before.
 */
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>

#include "Drawing.h"
#include "RecipeBook.h"

namespace assetgen {

namespace {

using nlohmann::json;

// Limb angles in degrees: 0 points down, 90 to the screen's right, 180 up.
struct Pose {
    // Both angles are measured from straight down, so the elbow's is not relative to the upper
    // arm. The rows of the pose table fill these members by position, so reordering them would
    // change the meaning of each row.
    float leftArm[2];  // shoulder, elbow
    float rightArm[2];
    float leftLeg[2];  // hip, knee
    float rightLeg[2];
    float lean = 0;    // the whole body, clockwise
    // Counted on the 100-point-high figure frame, so it scales with the picture. A negative value
    // lowers the figure, as -14 does for "sitting".
    float lift = 0;    // points the figure is raised (jumps)
    std::string prop;  // "", "plansRolled", "plansUnrolled", "megaphone", "thumb", "watch"
    bool openMouth = false;
};

// The table is built on the first call and lives until the program ends, so references into it
// stay valid.
const std::map<std::string, Pose>& poses() {
    static const std::map<std::string, Pose> table{
        {"thumbs_up", {{-15, -10}, {60, 170}, {-8, 0}, {8, 0}, 0, 0, "thumb", false}},
        {"plans_rolled", {{-20, 60}, {25, -60}, {-8, 0}, {8, 0}, 0, 0, "plansRolled", false}},
        {"plans_unrolled", {{-50, 80}, {50, -80}, {-8, 0}, {8, 0}, 0, 0, "plansUnrolled", true}},
        {"holding", {{-160, -175}, {160, 175}, {-20, 10}, {20, -10}, 0, 0, "", true}},
        {"cheer", {{-140, -170}, {140, 170}, {-15, -5}, {15, 5}, 0, 2, "", true}},
        {"sitting", {{-20, 40}, {20, -40}, {-80, -10}, {-75, -5}, 0, -14, "", false}},
        {"empty", {{-70, -120}, {70, 120}, {-8, 0}, {8, 0}, 0, 0, "", true}},
        {"waiting", {{-25, 70}, {30, -75}, {-4, 0}, {14, -30}, 0, 0, "watch", false}},
        {"megaphone", {{-20, -5}, {130, -120}, {-10, 0}, {10, 0}, 0, 0, "megaphone", true}},
        {"dash", {{-60, -120}, {50, 100}, {-50, 40}, {40, 10}, 12, 2, "", true}},
        {"heel_kick", {{-150, -160}, {150, 170}, {20, 80}, {40, 80}, 0, 3, "", true}},
    };
    return table;
}

// Sine goes to x and cosine to y because 0 degrees points down and y grows downwards: 90 gives
// (+length, 0), 180 gives (0, -length), and negative angles go to the left.
Point along(Point from, float degrees, float length) {
    const float a = degrees * std::numbers::pi_v<float> / 180;
    return {from.x + std::sin(a) * length, from.y + std::cos(a) * length};
}

// The friendly builder: hard hat, orange vest, blueprints and all.
void builder(Canvas& c, const json& p, DrawContext& ctx) {
    const float w = c.widthPoints(), h = c.heightPoints();
    // A missing pose falls back to "thumbs_up", which is in the table, so the error below is
    // reached only by a name that was given and is not known.
    const auto found = poses().find(p.value("pose", "thumbs_up"));
    if (found == poses().end()) {
        throw std::invalid_argument("unknown builder pose: " + p.value("pose", std::string()));
    }
    const Pose& pose = found->second;
    const float u = h / 100;  // the figure is drawn on a 100-point-high frame
    // The hips sit 34 units above the bottom edge. A straight leg takes 16 + 15 = 31 of them,
    // which puts the ankle 3 units up, level with the centre of the ground shadow.
    const float cx = w / 2, hipY = h - 34 * u - pose.lift * u;
    const Color skin = Color::rgb(0xF2C29B), shirt = Color::rgb(0x3D6DB5), vest = Color::rgb(0xF2822E);
    const Color jeans = Color::rgb(0x2E4A7D), boot = Color::rgb(0x5A3A22), ink = Color::rgb(0x2A2036);

    // The figure gets its own transparent canvas of the same size and scale, so it can be turned
    // as a whole and the shadow can still go underneath it.
    Canvas layer = Canvas(c.width(), c.height(), c.scale());
    // Draws a two-part limb with a round hand or boot at its end and returns the centre of that
    // end, where props can be attached. For the right arm of "thumbs_up", {60, 170} with lengths
    // of 12 puts the hand about 12.5 units right of the shoulder and 5.8 above it.
    auto limb = [&](Point start, const float* angles, float upper, float lower, float width, Color color,
                    Color end, float endSize) {
        const Point joint = along(start, angles[0], upper);
        const Point tip = along(joint, angles[1], lower);
        // The two parts are united before the outline is grown, so the ink runs round the whole
        // limb and does not cut across the joint.
        const Shape s = Shape::capsule(start, joint, width).unite(Shape::capsule(joint, tip, width * 0.9f));
        layer.fill(s.inflate(1.2f * u), ink);
        layer.fill(s, color);
        layer.fill(Shape::circle(tip.x, tip.y, endSize).inflate(1.0f * u), ink);
        layer.fill(Shape::circle(tip.x, tip.y, endSize), end);
        return tip;
    };
    // Legs first, then the body over them, then the arms in front.
    const Point leftHip{cx - 5 * u, hipY}, rightHip{cx + 5 * u, hipY};
    limb(leftHip, pose.leftLeg, 16 * u, 15 * u, 8 * u, jeans, boot, 4.5f * u);
    limb(rightHip, pose.rightLeg, 16 * u, 15 * u, 8 * u, jeans, boot, 4.5f * u);
    // Reaches 2 units below the hips so that it covers the tops of the legs.
    const Shape torso = Shape::roundedRect(cx - 12 * u, hipY - 32 * u, 24 * u, 34 * u, 8 * u);
    layer.fill(torso.inflate(1.2f * u), ink);
    layer.fill(torso, shirt);
    // Starting 2 units below the torso's top and cutting out a V leaves the shirt showing at the
    // shoulders and neck. The intersection keeps the vest within the torso's rounded corners.
    const Shape vestShape =
        torso.intersect(Shape::rect(cx - 12 * u, hipY - 30 * u, 24 * u, 32 * u))
            .subtract(Shape::polygon(
                {{cx - 4 * u, hipY - 33 * u}, {cx + 4 * u, hipY - 33 * u}, {cx, hipY - 16 * u}}));
    layer.fill(vestShape, vest);
    layer.fill(Shape::rect(cx - 12 * u, hipY - 12 * u, 24 * u, 3 * u).intersect(torso), Color::rgb(0xF8F1A0));
    layer.fill(Shape::rect(cx - 12 * u, hipY - 1 * u, 24 * u, 3 * u).intersect(torso), Color::rgb(0x5A3A22));
    // Head with the hard hat.
    const Point head{cx, hipY - 44 * u};
    layer.fill(Shape::circle(head.x, head.y, 11 * u).inflate(1.2f * u), ink);
    layer.fill(Shape::circle(head.x, head.y, 11 * u), skin);
    layer.fill(Shape::circle(head.x - 4 * u, head.y + 1 * u, 1.5f * u), ink);
    layer.fill(Shape::circle(head.x + 4 * u, head.y + 1 * u, 1.5f * u), ink);
    if (pose.openMouth) {
        layer.fill(Shape::ellipse(head.x, head.y + 6 * u, 3.2f * u, 2.6f * u), Color::rgb(0x8A2A2A));
    } else {
        // The smile is the bottom of a ring: its lowest point is 8 units below the head's centre,
        // and the rectangle keeps only what lies between 5 and 9.
        layer.fill(Shape::circle(head.x, head.y + 2 * u, 6 * u)
                       .outline(1.4f * u)
                       .intersect(Shape::rect(head.x - 6 * u, head.y + 5 * u, 12 * u, 4 * u)),
                   ink);
    }
    layer.fill(Shape::circle(head.x - 7 * u, head.y + 4 * u, 2 * u), Color::rgb(0xF29A8A, 0.7f));
    layer.fill(Shape::circle(head.x + 7 * u, head.y + 4 * u, 2 * u), Color::rgb(0xF29A8A, 0.7f));
    // The rectangle ends at the circle's centre line, so only the upper half is left as the dome.
    // The brim, 30 units wide, overlaps its lower edge by 2.
    const Shape hat = Shape::circle(head.x, head.y - 3 * u, 12 * u)
                          .intersect(Shape::rect(head.x - 13 * u, head.y - 16 * u, 26 * u, 13 * u))
                          .unite(Shape::roundedRect(head.x - 15 * u, head.y - 5 * u, 30 * u, 4 * u, 2 * u));
    layer.fill(hat.inflate(1.2f * u), ink);
    layer.fill(hat,
               Paint::vertical(Color::rgb(0xFFE066), Color::rgb(0xF2B705), head.y - 16 * u, head.y - 1 * u));
    layer.fill(Shape::rect(head.x - 1.5f * u, head.y - 15 * u, 3 * u, 11 * u), Color::rgb(0xF8D040));
    // Arms and props.
    const Point leftShoulder{cx - 10 * u, hipY - 27 * u}, rightShoulder{cx + 10 * u, hipY - 27 * u};
    // The open sheet is painted before the arms so that the hands lie on top of it. The other
    // props come after the arms.
    if (pose.prop == "plansUnrolled") {
        const Shape sheet = Shape::roundedRect(cx - 20 * u, hipY - 24 * u, 40 * u, 22 * u, 2 * u);
        layer.fill(sheet.inflate(1.2f * u), ink);
        layer.fill(sheet, Color::rgb(0x4C8FD6));
        for (int i = 0; i < 3; ++i) {
            // The three lines are 20, 25 and 30 units long and 6 apart. The longest ends at cx +
            // 14, inside the sheet's edge at cx + 20.
            layer.fill(Shape::rect(cx - 16 * u, hipY - 20 * u + i * 6 * u, (20 + i * 5) * u, 1.2f * u),
                       Color{1, 1, 1, 0.8f});
        }
    }
    limb(leftShoulder, pose.leftArm, 12 * u, 12 * u, 6.5f * u, shirt, skin, 3.8f * u);
    // The hand's position is kept because the thumb, megaphone and watch are placed from it. The
    // rolled plans are placed from the hips instead, so a change to that pose's arms does not move
    // them.
    const Point rightHand =
        limb(rightShoulder, pose.rightArm, 12 * u, 12 * u, 6.5f * u, shirt, skin, 3.8f * u);
    if (pose.prop == "thumb") {
        layer.fill(Shape::capsule(rightHand, {rightHand.x, rightHand.y - 6 * u}, 3 * u).inflate(1 * u), ink);
        layer.fill(Shape::capsule(rightHand, {rightHand.x, rightHand.y - 6 * u}, 3 * u), skin);
    } else if (pose.prop == "plansRolled") {
        const Shape roll = Shape::capsule({cx - 18 * u, hipY - 10 * u}, {cx + 16 * u, hipY - 26 * u}, 7 * u);
        layer.fill(roll.inflate(1.2f * u), ink);
        layer.fill(roll, Color::rgb(0x6FA8E8));
        layer.fill(Shape::circle(cx + 16 * u, hipY - 26 * u, 3.5f * u), Color::rgb(0xDDEBFA));
    } else if (pose.prop == "megaphone") {
        // The horn widens from 7 units high at the hand to 20 at its mouth.
        const Shape horn = Shape::polygon({{rightHand.x - 2 * u, rightHand.y - 4 * u},
                                           {rightHand.x + 16 * u, rightHand.y - 11 * u},
                                           {rightHand.x + 16 * u, rightHand.y + 9 * u},
                                           {rightHand.x - 2 * u, rightHand.y + 3 * u}});
        layer.fill(horn.inflate(1.2f * u), ink);
        layer.fill(horn, Paint::vertical(ctx.color("red").shade(0.2f), ctx.color("red").shade(-0.2f),
                                         rightHand.y - 11 * u, rightHand.y + 9 * u));
    } else if (pose.prop == "watch") {
        layer.fill(Shape::circle(rightHand.x, rightHand.y - 2 * u, 2.4f * u), Color::rgb(0xDDDDDD));
    }
    if (pose.lean != 0) {
        // Lean the finished figure about its feet by redrawing it through a turned sampler.
        Canvas turned(c.width(), c.height(), c.scale());
        const float a = pose.lean * std::numbers::pi_v<float> / 180, cs = std::cos(a), sn = std::sin(a);
        // The pivot is in pixels, unlike the point coordinates above, because the loop below walks
        // over pixels.
        const float ox = cx * c.scale(), oy = (h - 4 * u) * c.scale();
        const std::vector<uint8_t> src = layer.toRgba();
        std::vector<uint8_t> out(src.size(), 0);
        for (int y = 0; y < c.height(); ++y) {
            for (int x = 0; x < c.width(); ++x) {
                const float dx = x - ox, dy = y - oy;
                // Each target pixel looks up where it came from, which leaves no holes as moving
                // source pixels forward would. At a lean of 12, a pixel 100 above the pivot reads
                // from about 20.8 to its left and 97.8 up, so the upright figure tips to the
                // right.
                const float fx = ox + dx * cs + dy * sn, fy = oy - dx * sn + dy * cs;
                const int sx = static_cast<int>(std::floor(fx)), sy = static_cast<int>(std::floor(fy));
                // The blend also reads the pixel to the right and the one below, so both must
                // exist. Targets without a full set of four stay transparent.
                if (sx < 0 || sy < 0 || sx + 1 >= c.width() || sy + 1 >= c.height()) {
                    continue;
                }
                // Bilinear, weighting colour by coverage so edges stay clean.
                const float tx = fx - sx, ty = fy - sy;
                float acc[4] = {0, 0, 0, 0};
                for (int k = 0; k < 4; ++k) {
                    const int px = sx + (k & 1), py = sy + (k >> 1);
                    // Bit 0 of k picks the right column and bit 1 the lower row. For tx = 0.25 and
                    // ty = 0.5 the weights are 0.375, 0.125, 0.375 and 0.125, which add up to 1.
                    const float wgt = ((k & 1) ? tx : 1 - tx) * ((k >> 1) ? ty : 1 - ty);
                    const uint8_t* q = &src[(static_cast<size_t>(py) * c.width() + px) * 4];
                    const float a = q[3] * wgt;
                    acc[0] += q[0] * a;
                    acc[1] += q[1] * a;
                    acc[2] += q[2] * a;
                    acc[3] += a;
                }
                uint8_t* o = &out[(static_cast<size_t>(y) * c.width() + x) * 4];
                // Dividing by the summed alpha turns the colours back into the straight-alpha
                // bytes that blit expects. Where the sum is 0 the pixel keeps its zeros.
                if (acc[3] > 0) {
                    o[0] = static_cast<uint8_t>(acc[0] / acc[3]);
                    o[1] = static_cast<uint8_t>(acc[1] / acc[3]);
                    o[2] = static_cast<uint8_t>(acc[2] / acc[3]);
                    // Rounding in the weights can push the sum just past 255, which would not fit
                    // in a byte.
                    o[3] = static_cast<uint8_t>(std::min(255.0f, acc[3]));
                }
            }
        }
        // The shadow goes on first so that the figure covers it. It is neither turned nor raised
        // with the pose, so it stays on the ground.
        c.shadow(Shape::ellipse(cx, h - 3 * u, 16 * u, 3 * u), 0, 0, 2 * u, Color{0, 0, 0, 0.3f});
        c.blit(out.data(), c.width(), c.height(), 0, 0);
        return;
    }
    c.shadow(Shape::ellipse(cx, h - 3 * u, 16 * u, 3 * u), 0, 0, 2 * u, Color{0, 0, 0, 0.3f});
    c.blit(layer, 0, 0);
}

}  // namespace

// builder() is local to this file, so this call is how it becomes reachable from outside.
void addBuilderRecipes(RecipeBook& book) {
    book.add("builder", builder);
}

}  // namespace assetgen
