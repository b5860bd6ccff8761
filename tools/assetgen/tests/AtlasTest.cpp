// The packaged atlases read as the engine expects and the two sets match.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "GeneratedAssets.h"

namespace assetgen::testing {
namespace {

// The whole atlas lies in its picture, with the engine reading the description the way the game will.
void expectRegionsInsidePicture(const std::filesystem::path& description) {
    const engine::TextureAtlasDescription atlas = readAtlas(description);
    const DecodedPng page = decodePng(description.parent_path() / atlas.imagePath);
    ASSERT_GT(page.width, 0) << description << " names a picture that is missing";
    EXPECT_FALSE(atlas.subTextures.empty()) << description;
    for (const engine::SubTextureDescription& sub : atlas.subTextures) {
        const engine::AtlasRect& r = sub.region;
        EXPECT_FALSE(sub.name.empty());
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && r.x + r.width <= page.width &&
                    r.y + r.height <= page.height)
            << sub.name << " in " << description;
    }
}

TEST(AtlasTest, EveryDescriptionParsesAndEveryRegionLiesInsideItsPicture) {
    for (const std::string set : {"sd", "hd"}) {
        int atlases = 0;
        for (const auto& entry : std::filesystem::directory_iterator(appDir() / "spritesheets" / set)) {
            if (entry.path().extension() == ".xml") {
                ++atlases;
                expectRegionsInsidePicture(entry.path());
            }
        }
        EXPECT_GE(atlases, 1) << set;
    }
}

TEST(AtlasTest, HighDefinitionPicturesAreTwiceTheStandardOnes) {
    std::map<std::string, PackedPicture> sd;
    for (const PackedPicture& p : packedPictures("sd")) {
        sd[p.name] = p;
    }
    const std::vector<PackedPicture> hd = packedPictures("hd");
    EXPECT_EQ(hd.size(), sd.size());
    for (const PackedPicture& p : hd) {
        const auto found = sd.find(p.name);
        ASSERT_NE(found, sd.end()) << p.name << " only in hd";
        const auto isFont = [&p](const FontSpec& font) { return font.face == p.name; };
        if (std::any_of(manifest().fonts.begin(), manifest().fonts.end(), isFont)) {
            continue;  // a font page holds its glyphs as each set packs them
        }
        EXPECT_EQ(p.width, 2 * found->second.width) << p.name;
        EXPECT_EQ(p.height, 2 * found->second.height) << p.name;
    }
}

TEST(AtlasTest, PicturesHaveTheirDescribedSizeAndNineSliceCentresFit) {
    std::map<std::string, PackedPicture> sd;
    for (const PackedPicture& p : packedPictures("sd")) {
        sd[p.name] = p;
    }
    for (const PictureSpec& spec : manifest().pictures) {
        const PackedPicture& p = sd.at(spec.name);
        EXPECT_EQ(p.width, spec.width) << spec.name;
        EXPECT_EQ(p.height, spec.height) << spec.name;
        if (spec.nineSlice) {
            const auto [x, y, w, h] = *spec.nineSlice;
            EXPECT_TRUE(x > 0 && y > 0 && x + w < spec.width && y + h < spec.height) << spec.name;
        }
    }
}

// Pictures the game tints must be light, or the tint colours would not show. The caption buttons are the
// exception: they are deep so that white captions read on them under any tint (the contrast test).
TEST(AtlasTest, TintedPicturesAreLight) {
    std::map<std::string, PackedPicture> sd;
    for (const PackedPicture& p : packedPictures("sd")) {
        sd[p.name] = p;
    }
    std::map<std::string, DecodedPng> pages;
    for (const std::string name : {"blank", "blank_square", "modal_square", "wheel_piece", "powerup_bg"}) {
        const PackedPicture& p = sd.at(name);
        if (!pages.count(p.file)) {
            pages[p.file] = decodePng(appDir() / "spritesheets" / "sd" / p.file);
        }
        const DecodedPng& page = pages[p.file];
        const unsigned char* centre =
            &page.rgba[(static_cast<size_t>(p.y + p.height / 2) * page.width + p.x + p.width / 2) * 4];
        EXPECT_GT(centre[3], 200) << name;
        EXPECT_GT((centre[0] + centre[1] + centre[2]) / 3, 180) << name;
    }
}

// The closed curtain overlaps its halves by their unbroken part, 85% of each picture's width from its outer
// edge (CloudCurtain::kSolidShare): every pixel there is cloud, or a gap would show between the halves.
TEST(AtlasTest, CurtainCloudsAreUnbrokenOverTheirOuterPart) {
    for (const std::string side : {"left", "right"}) {
        const DecodedPng cloud =
            decodePng(appDir() / "spritesheets" / "sd" / "unpacked" / ("cloud_" + side + ".png"));
        ASSERT_GT(cloud.width, 0) << side;
        const int solid = static_cast<int>(cloud.width * 0.85f);
        int holes = 0;
        for (int y = 0; y < cloud.height; ++y) {
            for (int i = 0; i < solid; ++i) {
                const int x = side == "left" ? i : cloud.width - 1 - i;
                holes += cloud.rgba[(static_cast<size_t>(y) * cloud.width + x) * 4 + 3] < 250 ? 1 : 0;
            }
        }
        EXPECT_EQ(holes, 0) << "cloud_" << side;
    }
}

}  // namespace
}  // namespace assetgen::testing
