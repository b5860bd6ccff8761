/*
 * Draws a picture as a grid of up to nine quads, so that its borders resist the stretching its
 * middle takes. Both axes are cut separately into three spans, and pairing a column span with a
 * row span gives one patch. The patches are worked out in points, without any painter, and render
 * then turns their texture points into texture coordinates. They are computed afresh at each
 * render, so changes of size or scale need no stored geometry to be updated.
 */
#include "engine/display/NineSliceImage.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/display/Color.h"
#include "engine/display/Painter.h"
#include "engine/display/RenderState.h"
#include "engine/textures/Texture.h"

namespace engine {
namespace {

struct Span {
    float start;
    float length;
};

// Splits one axis into border, centre and border, in local and in texture points.
void sliceAxis(float textureLength, float centreStart, float centreLength, float localLength, float scale,
               std::array<Span, 3>& local, std::array<Span, 3>& source) {
    const float before = centreStart;
    const float after = textureLength - centreStart - centreLength;
    source = {Span{0.0f, before}, Span{centreStart, centreLength}, Span{centreStart + centreLength, after}};

    // The sign of the scale is dropped because a mirrored image, with a scale below zero, needs
    // the same border widths as an unmirrored one.
    const float onScreen = localLength * std::abs(scale);
    // Written as a negated comparison so that a NaN length also ends here, before the divisions by
    // scale below.
    if (!(onScreen > 0.0f)) {
        local = {};  // nothing to see
        return;
    }
    float localBefore = 0.0f;
    float localAfter = 0.0f;
    if (onScreen >= before + after) {
        // Dividing by the scale cancels the scaling applied later by the matrix. With borders of
        // 10, a local length of 100 and a scale of 0.5, each border takes 20 local points, which
        // is 10 on screen, and the centre keeps 60.
        localBefore = before / std::abs(scale);
        localAfter = after / std::abs(scale);
    } else if (before + after > 0.0f) {
        // With the same borders and length at a scale of 0.1, only 10 points are on screen for 20
        // of border, so each border gets 100 * 10 / 20 = 50 local points and the centre none.
        localBefore = localLength * before / (before + after);
        localAfter = localLength * after / (before + after);
    }
    // Rounding can push the sum of the borders slightly past the full length, so the centre is
    // held at zero or above.
    const float localCentre = std::max(0.0f, localLength - localBefore - localAfter);
    local = {Span{0.0f, localBefore}, Span{localBefore, localCentre},
             Span{localBefore + localCentre, localAfter}};
}

// The right and bottom edges are clamped from left and top upwards, so the result cannot have a
// negative size. A centre wholly to the right of the texture collapses to zero width at its right
// edge.
Rectangle clampInto(Rectangle centre, float width, float height) {
    const float left = std::clamp(centre.left(), 0.0f, width);
    const float top = std::clamp(centre.top(), 0.0f, height);
    const float right = std::clamp(centre.right(), left, width);
    const float bottom = std::clamp(centre.bottom(), top, height);
    return {left, top, right - left, bottom - top};
}

}  // namespace

std::vector<NineSlicePatch> nineSlicePatches(float textureWidth, float textureHeight, Rectangle centre,
                                             float localWidth, float localHeight, float scaleX,
                                             float scaleY) {
    centre = clampInto(centre, textureWidth, textureHeight);
    std::array<Span, 3> localX{}, sourceX{}, localY{}, sourceY{};
    sliceAxis(textureWidth, centre.x, centre.width, std::max(0.0f, localWidth), scaleX, localX, sourceX);
    sliceAxis(textureHeight, centre.y, centre.height, std::max(0.0f, localHeight), scaleY, localY, sourceY);

    std::vector<NineSlicePatch> patches;
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            const NineSlicePatch patch{
                {localX[column].start, localY[row].start, localX[column].length, localY[row].length},
                {sourceX[column].start, sourceY[row].start, sourceX[column].length, sourceY[row].length}};
            if (!patch.local.isEmpty() && !patch.source.isEmpty()) {
                patches.push_back(patch);
            }
        }
    }
    return patches;
}

NineSliceImage::NineSliceImage(std::shared_ptr<Texture> texture, Rectangle centre)
    : Image(std::move(texture)) {
    setCentre(centre);
}

void NineSliceImage::setCentre(Rectangle centre) {
    const auto& picture = texture();
    // Without a texture there is no size to clamp to, so the centre is kept as given.
    centre_ = picture ? clampInto(centre, picture->width(), picture->height()) : centre;
    requestRedraw();
}

void NineSliceImage::render(Painter& painter, const RenderState& state) const {
    const auto& picture = texture();
    if (!picture) {
        return;
    }
    const Rectangle uv = picture->texCoords();
    const Rectangle content = picture->contentArea();
    // Texture coordinates per texture point; an empty content area gives zero instead of a
    // division by zero.
    const float uPerPoint = content.width > 0.0f ? uv.width / content.width : 0.0f;
    const float vPerPoint = content.height > 0.0f ? uv.height / content.height : 0.0f;
    const std::uint32_t color = multiplyColors(this->color(), state.tint);

    PaintedQuad quad;
    quad.matrix = state.matrix;
    quad.texture = picture.get();
    for (const NineSlicePatch& patch : nineSlicePatches(picture->width(), picture->height(), centre_,
                                                        quadWidth(), quadHeight(), scaleX(), scaleY())) {
        const Rectangle& l = patch.local;
        const Rectangle& s = patch.source;
        // Patch sources count from the texture's own origin while uv covers the content area,
        // hence the shift by content.x. With uv.x 0.5, uv.width 0.25 and content from 4 with width
        // 50, a source x of 14 gives 0.5 + 10 * 0.005 = 0.55.
        const float u0 = uv.x + (s.left() - content.x) * uPerPoint;
        const float u1 = uv.x + (s.right() - content.x) * uPerPoint;
        const float v0 = uv.y + (s.top() - content.y) * vPerPoint;
        const float v1 = uv.y + (s.bottom() - content.y) * vPerPoint;
        quad.vertices = {Vertex{{l.left(), l.top()}, {u0, v0}, color, state.alpha},
                         Vertex{{l.right(), l.top()}, {u1, v0}, color, state.alpha},
                         Vertex{{l.right(), l.bottom()}, {u1, v1}, color, state.alpha},
                         Vertex{{l.left(), l.bottom()}, {u0, v1}, color, state.alpha}};
        painter.drawQuad(quad);
    }
}

}  // namespace engine
