/*
 * Checks looking up textures by name across loose pictures and several atlases, together with the
 * number-aware ordering used for animation frames. Further tests follow nested sub-textures down
 * to coordinates in the root picture, and the lifetime of a texture whose renderer is gone. The
 * fixture's offscreen target supplies the renderer for the small filled pictures.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <SDL.h>

#include "engine/render/RenderTarget.h"
#include "engine/textures/NaturalOrder.h"
#include "engine/textures/SubTexture.h"
#include "engine/textures/TextureLibrary.h"

namespace engine {
namespace {

TEST(NaturalOrderTest, CountsRunsOfDigitsAsNumbers) {
    std::vector<std::string> names = {"sheen10", "sheen2", "sheen1", "sheen", "sheen02b", "sheen02a", "a"};
    std::ranges::sort(names, naturalLess);
    // Digit runs compare by value, so 10 comes after 2. "sheen2" and "sheen02a" tie on the number,
    // and the name that ends there comes first.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "sheen", "sheen1", "sheen2", "sheen02a", "sheen02b",
                                               "sheen10"}));
    // "2" and "02" are equal as numbers; the names still differ, so exactly one comes first.
    EXPECT_NE(naturalLess("x2", "x02"), naturalLess("x02", "x2"));
}

class TextureLibraryTest : public ::testing::Test {
protected:
    std::shared_ptr<TextureAtlas> atlas(const std::vector<std::string>& names) {
        TextureAtlasDescription description;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Each name gets its own pixel column, at x equal to its index. The picture is 16
            // wide, so a list should hold no more than 16 names.
            description.subTextures.push_back({names[i], {static_cast<double>(i), 0, 1, 1}, std::nullopt});
        }
        return std::make_shared<TextureAtlas>(
            RootTexture::create(target.renderer(), DecodedImage::filled(16, 1, 0xFFFFFFFF)), description);
    }

    RenderTarget target = RenderTarget::offscreen(4, 4);
};

TEST_F(TextureLibraryTest, LoosePicturesComeFirstThenAtlasesInTheOrderAdded) {
    TextureLibrary library;
    const auto first = atlas({"star", "chest_open1"});
    const auto second = atlas({"star", "coin"});
    library.addAtlas(first);
    library.addAtlas(second);
    // Both atlases have a "star"; the one added first answers.
    EXPECT_EQ(library.texture("star"), first->texture("star"));
    EXPECT_EQ(library.texture("coin"), second->texture("coin"));
    EXPECT_EQ(library.texture("missing"), nullptr);

    const auto loose = RootTexture::create(target.renderer(), DecodedImage::filled(2, 2, 0xFF0000FF));
    library.addTexture("star", loose);
    // The loose picture wins although it was added after both atlases.
    EXPECT_EQ(library.texture("star"), loose);

    library.clear();
    EXPECT_EQ(library.texture("coin"), nullptr);
}

TEST_F(TextureLibraryTest, FramesOfAnAnimationComeInNumberOrderOncePerName) {
    TextureLibrary library;
    const auto sheen = atlas({"ButtonSheen10", "ButtonSheen2", "ButtonSheen1", "ButtonSheenWide1"});
    library.addAtlas(sheen);
    // Has the name of an atlas frame, so it must take that frame's place in the sequence instead
    // of adding a fifth entry.
    const auto override1 = RootTexture::create(target.renderer(), DecodedImage::filled(2, 2, 0xFF0000FF));
    library.addTexture("ButtonSheen1", override1);

    // The argument is a prefix, so "ButtonSheenWide1" belongs to the result too; it sorts last
    // because digits come before letters.
    const auto frames = library.textures("ButtonSheen");
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0], override1);
    EXPECT_EQ(frames[1], sheen->texture("ButtonSheen2"));
    EXPECT_EQ(frames[2], sheen->texture("ButtonSheen10"));
    EXPECT_EQ(frames[3], sheen->texture("ButtonSheenWide1"));
    EXPECT_EQ(sheen->names("ButtonSheenW"), (std::vector<std::string>{"ButtonSheenWide1"}));
}

TEST_F(TextureLibraryTest, SubTexturesOfSubTexturesMapIntoTheRootPicture) {
    const auto root = RootTexture::create(target.renderer(), DecodedImage::filled(100, 50, 0xFFFFFFFF), 2.0f);
    EXPECT_EQ(root->width(), 50.0f);
    EXPECT_EQ(root->height(), 25.0f);
    const auto half = std::make_shared<SubTexture>(root, Rectangle{25, 0, 25, 25});
    const SubTexture quarter(half, Rectangle{5, 5, 10, 10});
    // In points, the inner region starts at 25 + 5 = 30 of 50 across and 5 of 25 down, giving 0.6
    // and 0.2. Its size of 10 × 10 gives 10 / 50 = 0.2 and 10 / 25 = 0.4.
    const Rectangle uv = quarter.texCoords();
    EXPECT_FLOAT_EQ(uv.x, 0.6f);
    EXPECT_FLOAT_EQ(uv.y, 0.2f);
    EXPECT_FLOAT_EQ(uv.width, 0.2f);
    EXPECT_FLOAT_EQ(uv.height, 0.4f);
    EXPECT_EQ(quarter.nativeTexture(), root->nativeTexture());
}

TEST(RootTextureTest, ATextureMayOutliveItsRenderer) {
    // A picture kept in a cache past the window: the renderer freed it, it must not free it again.
    std::shared_ptr<RootTexture> survivor;
    {
        const RenderTarget target = RenderTarget::offscreen(4, 4);
        survivor = RootTexture::create(target.renderer(), DecodedImage::filled(2, 2, 0xFFFFFFFF));
    }
    // Drops errors left by earlier calls, so that the check below sees only what the release
    // causes.
    SDL_ClearError();
    survivor.reset();
    // Handing SDL the freed texture again reads freed memory and leaves an error behind.
    EXPECT_STREQ(SDL_GetError(), "");
}

}  // namespace
}  // namespace engine
