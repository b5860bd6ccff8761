/*
 * Draws the faces of a contrast table in their tints, writes text samples on them and hands the
 * results to contactSheet as one page. A picture is rendered once per face, tinted makes a
 * coloured copy for each tint, and writeSamples measures and then draws on that copy, one area at
 * a time. The finished canvases stay in one vector until the page is made, because the sheet items
 * point to them.
 */
#include "LegibilitySheet.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

#include "ContactSheet.h"
#include "Contrast.h"
#include "Generator.h"

namespace assetgen {

namespace {

constexpr float kScale = 2;

// Scales red, green and blue and leaves alpha alone. Adding 0.5 before the cast rounds to nearest,
// so 201 at a tint of 0.5 gives 101. Tint parts must lie within 0 to 1 for the result to fit a
// byte.
Canvas tinted(const Canvas& face, Color tint) {
    std::vector<uint8_t> rgba = face.toRgba();
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = static_cast<uint8_t>(rgba[i] * tint.r + 0.5f);
        rgba[i + 1] = static_cast<uint8_t>(rgba[i + 1] * tint.g + 0.5f);
        rgba[i + 2] = static_cast<uint8_t>(rgba[i + 2] * tint.b + 0.5f);
    }
    Canvas out(face.width(), face.height(), face.scale());
    out.blit(rgba.data(), face.width(), face.height(), 0, 0);
    return out;
}

// The sample lines of one area, stacked, each followed by the contrast measured on the bare face.
void writeSamples(Canvas& canvas, const std::vector<const ContrastText*>& texts, std::array<float, 4> box,
                  const Manifest& manifest, TextPainter& painter) {
    // The pixels are copied before the first sample is drawn, so the lines written below don't
    // count in each other's measured contrast.
    const std::vector<uint8_t> face = canvas.toRgba();
    const PixelArea area{face.data(),
                         canvas.width(),
                         static_cast<int>(box[0] * kScale),
                         static_cast<int>(box[1] * kScale),
                         static_cast<int>(box[2] * kScale),
                         static_cast<int>(box[3] * kScale)};
    // The lines share the height equally, so texts must not be empty. Three texts in a height of
    // 60 get 20 each, with centres at 10, 30 and 50 and a size of 15, under the cap of 16.
    const float line = box[3] / static_cast<float>(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        const ContrastText& text = *texts[i];
        const FontSpec& font = manifest.font(text.font);
        const Letter letter = letterOf(font, text.color);
        char ratio[16];
        std::snprintf(ratio, sizeof ratio, "%.1f:1", worstContrast(area, {1, 1, 1, 1}, letter.edge()).ratio);
        TextStyle style;
        style.face = font.typeface;
        style.size = std::min(line * 0.75f, 16.0f);
        style.color = text.color;
        style.outline = letter.rim ? 1.2f : 0;
        style.outlineColor = letter.rim.value_or(Color{});
        style.shadowDy = font.style == "plain" ? 0 : 1;
        const std::string measuredOn = letter.rim ? " on its rim" : "";
        painter.drawCentered(canvas, text.sample + "  " + text.color.hex() + "  " + ratio + measuredOn, style,
                             box[0] + box[2] / 2, box[1] + line * (static_cast<float>(i) + 0.5f), box[2]);
    }
}

}  // namespace

Canvas legibilitySheet(const std::vector<ContrastFace>& faces, const Manifest& manifest, TextPainter& text) {
    std::vector<Canvas> drawn;
    std::vector<std::string> names;
    for (const ContrastFace& face : faces) {
        const PictureSpec* spec = manifest.findPicture(face.picture);
        if (spec == nullptr) {
            throw std::invalid_argument("contrast table names no picture: " + face.picture);
        }
        const Canvas bare = renderPictures({*spec}, manifest.palette, text, kScale).at(face.picture);
        for (const Color& tint : face.tints) {
            Canvas canvas = tinted(bare, tint);
            for (const auto& [name, box] : face.areas) {
                std::vector<const ContrastText*> inArea;
                for (const ContrastText& one : face.texts) {
                    if (one.area == name) {
                        inArea.push_back(&one);
                    }
                }
                if (!inArea.empty()) {
                    writeSamples(canvas, inArea, box, manifest, text);
                }
            }
            drawn.push_back(std::move(canvas));
            // Parts that sum to less than 3 mean a tint other than white, which adds its hex value
            // to the caption.
            names.push_back(face.picture + (tint.r + tint.g + tint.b < 3 ? " tinted " + tint.hex() : ""));
        }
    }
    std::vector<SheetItem> items;
    // Pointers into drawn are taken once it has its final size, since push_back may move the
    // canvases.
    for (size_t i = 0; i < drawn.size(); ++i) {
        items.push_back({names[i], &drawn[i]});
    }
    return contactSheet(items, text, 1800, "legibility: dialog faces and caption buttons (hd)");
}

}  // namespace assetgen
