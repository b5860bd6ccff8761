/*
 * Cuts one atlas picture into named sub-textures and answers lookups by name or prefix. The
 * constructor checks every described region and frame in pixels, converts them to points and
 * stores a SubTexture for each, all sharing the one GPU picture. After that the map does not
 * change, and the lookups only read it.
 */
#include "engine/textures/TextureAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/textures/NaturalOrder.h"
#include "engine/textures/SubTexture.h"

namespace engine {
namespace {

// At scale 2, a region at 100, 40 of 64 x 32 pixels becomes 50, 20 of 32 x 16 points.
Rectangle toPoints(const AtlasRect& pixels, float scale) {
    return {static_cast<float>(pixels.x) / scale, static_cast<float>(pixels.y) / scale,
            static_cast<float>(pixels.width) / scale, static_cast<float>(pixels.height) / scale};
}

}  // namespace

TextureAtlas::TextureAtlas(std::shared_ptr<const RootTexture> texture,
                           const TextureAtlasDescription& description)
    : texture_(std::move(texture)) {
    // Kept as doubles so that the edge test compares the description's own values, before toPoints
    // narrows them to float. A region may end exactly on the edge: 1000 + 24 fits a width of 1024.
    const double pictureWidth = texture_->pixelWidth();
    const double pictureHeight = texture_->pixelHeight();
    for (const SubTextureDescription& sub : description.subTextures) {
        const AtlasRect& r = sub.region;
        // A region past the picture's edge would sample outside it; the GPU refuses such quads.
        if (r.x < 0.0 || r.y < 0.0 || r.x + r.width > pictureWidth || r.y + r.height > pictureHeight) {
            throw AtlasFormatError("SubTexture \"" + sub.name + "\" reaches outside the " +
                                   std::to_string(texture_->pixelWidth()) + " x " +
                                   std::to_string(texture_->pixelHeight()) + " atlas picture");
        }
        std::optional<Rectangle> frame;
        if (sub.frame) {
            const AtlasRect& f = *sub.frame;
            // A frame is a picture's untrimmed box: never larger than a texture can be.
            constexpr double kLargestFrame = 65536.0;
            // The offsets are tested by magnitude because a trimmed margin makes them negative;
            // parseTextureAtlasXml has already refused negative sizes.
            if (std::abs(f.x) > kLargestFrame || std::abs(f.y) > kLargestFrame || f.width > kLargestFrame ||
                f.height > kLargestFrame) {
                throw AtlasFormatError("SubTexture \"" + sub.name + "\" has a frame out of range");
            }
            frame = toPoints(*sub.frame, texture_->scale());
        }
        // When a name occurs twice, the later entry replaces the earlier one.
        subTextures_.insert_or_assign(
            sub.name, std::make_shared<SubTexture>(texture_, toPoints(r, texture_->scale()), frame));
    }
}

std::shared_ptr<Texture> TextureAtlas::texture(std::string_view name) const {
    // The map's std::less<> comparator lets a string_view be searched without building a string.
    const auto found = subTextures_.find(name);
    return found == subTextures_.end() ? nullptr : found->second;
}

std::vector<std::string> TextureAtlas::names(std::string_view prefix) const {
    std::vector<std::string> result;
    for (const auto& [name, texture] : subTextures_) {
        if (name.starts_with(prefix)) {
            result.push_back(name);
        }
    }
    // The map's plain character order would put "a10" before "a2".
    std::ranges::sort(result, naturalLess);
    return result;
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::textures(std::string_view prefix) const {
    std::vector<std::shared_ptr<Texture>> result;
    // The names come straight from the map, so each lookup here succeeds and the order of names()
    // carries over.
    for (const std::string& name : names(prefix)) {
        result.push_back(texture(name));
    }
    return result;
}

}  // namespace engine
