#pragma once

#include <string>
#include <vector>

#include "Bitmap.h"
#include "Canvas.h"

namespace assetgen {

struct AtlasRegion {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;  // pixels
};

struct PackedAtlas {
    Bitmap page;
    std::vector<AtlasRegion> regions;  // in the order the pictures were given
};

struct AtlasEntry {
    std::string name;
    const Canvas* picture = nullptr;
};

// Packs pictures into the smallest power-of-two page (up to `maxSide` pixels a side) with stb_rect_pack.
// Each picture's edge pixels are repeated into a one-pixel gutter and a further pixel stays clear, so
// filtering a stretched or scaled region never picks up its neighbours. Throws when they do not fit.
PackedAtlas packAtlas(const std::vector<AtlasEntry>& entries, int maxSide = 4096);

// The description the engine reads: TextureAtlas with imagePath and one SubTexture per region.
std::string atlasXml(const std::string& imagePath, const std::vector<AtlasRegion>& regions);

}  // namespace assetgen
