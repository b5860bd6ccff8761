// Any bytes as an atlas description: either an AtlasFormatError or sub-textures that an atlas
// picture of 256 × 256 pixels either accepts or refuses with an AtlasFormatError.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/textures/TextureAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const engine::TextureAtlasDescription description = engine::parseTextureAtlasXml(text);
        // Layout only: no GPU picture behind it.
        const auto picture = std::make_shared<engine::RootTexture>(nullptr, 256, 256, 2.0f);
        const engine::TextureAtlas atlas(picture, description);
        for (const auto& texture : atlas.textures("")) {
            (void)texture->texCoords();
            (void)texture->contentArea();
        }
    } catch (const engine::AtlasFormatError&) {
    }
    return 0;
}
