#pragma once

#include <memory>
#include <vector>

#include "engine/display/Image.h"

namespace engine {

// One of the up to nine pieces of a sliced picture: where it is drawn in the image's own space
// and which part of the texture (in the texture's points) it shows.
struct NineSlicePatch {
    Rectangle local;
    Rectangle source;
};

// The pieces of a texture of textureWidth × textureHeight points whose `centre` stretches while
// the four corners keep their size on screen. The image is localWidth × localHeight in its own
// space and drawn at scaleX × scaleY, so a border of b points takes b / |scale| local points;
// when the image is smaller on screen than its two borders, the borders shrink in proportion
// and the centre vanishes. Pieces of no area are left out.
std::vector<NineSlicePatch> nineSlicePatches(float textureWidth, float textureHeight, Rectangle centre,
                                             float localWidth, float localHeight, float scaleX = 1.0f,
                                             float scaleY = 1.0f);

// A picture that stretches only its centre: sizing it by width/height (which scales it) or by
// setSize leaves its corners as drawn in the texture (buttons, dialog frames, bars).
class NineSliceImage : public Image {
public:
    // `centre` in the texture's points; it is kept inside the texture.
    NineSliceImage(std::shared_ptr<Texture> texture, Rectangle centre);
    static std::shared_ptr<NineSliceImage> create(std::shared_ptr<Texture> texture, Rectangle centre) {
        return std::make_shared<NineSliceImage>(std::move(texture), centre);
    }

    const Rectangle& centre() const { return centre_; }
    void setCentre(Rectangle centre);

    void render(Painter& painter, const RenderState& state) const override;

private:
    Rectangle centre_;
};

}  // namespace engine
