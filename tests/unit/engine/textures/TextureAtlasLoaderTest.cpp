/*
 * Loads an atlas from real files: a description written by the test and a 64 × 32 picture beside
 * it. The tests check sizes after scaling, and which error type answers a refused path, a missing
 * picture or a missing description.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/RenderTarget.h"
#include "engine/textures/TextureAtlasLoader.h"

namespace engine {
namespace {

class TextureAtlasLoaderTest : public ::testing::Test {
protected:
    TextureAtlasLoaderTest() {
        // Clears what an interrupted earlier run may have left behind.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "hd");
        DecodedImage::filled(64, 32, 0xFFFFFFFF).savePng((folder / "hd" / "sheet.png").string());
    }
    ~TextureAtlasLoaderTest() override { std::filesystem::remove_all(folder); }

    std::filesystem::path describe(const std::string& imagePath) {
        const auto path = folder / "hd" / "sheet.xml";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is returned. Each call overwrites the previous description.
        std::ofstream(path)
            << "<TextureAtlas imagePath=\"" << imagePath
            << "\"><SubTexture name=\"coin\" x=\"0\" y=\"0\" width=\"32\" height=\"32\"/></TextureAtlas>";
        return path;
    }

    // ctest runs the tests of this fixture side by side: each needs a folder of its own.
    const std::filesystem::path folder =
        std::filesystem::path(VANTORRA_BINARY_DIR) /
        ("atlas-loader-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    RenderTarget target = RenderTarget::offscreen(4, 4);
};

TEST_F(TextureAtlasLoaderTest, LoadsThePictureBesideTheDescriptionAtItsScale) {
    const auto atlas = loadTextureAtlas(target.renderer(), describe("sheet.png"), 2.0f);
    ASSERT_NE(atlas->texture("coin"), nullptr);
    // At scale 2 the 32-pixel region is 16 points wide and the 64-pixel sheet 32.
    EXPECT_EQ(atlas->texture("coin")->width(), 16.0f);
    EXPECT_EQ(atlas->atlasTexture()->width(), 32.0f);
}

TEST_F(TextureAtlasLoaderTest, RefusesPicturesOutsideTheFolderAndMissingFiles) {
    // The first path leads back to the existing picture and is refused all the same: leaving the
    // folder is enough.
    for (const char* imagePath : {"../hd/sheet.png", "/tmp/sheet.png", ""}) {
        EXPECT_THROW(loadTextureAtlas(target.renderer(), describe(imagePath), 1.0f), AtlasFormatError)
            << imagePath;
    }
    // A missing picture is a decoding error, a missing description a format error.
    EXPECT_THROW(loadTextureAtlas(target.renderer(), describe("missing.png"), 1.0f), ImageDecodeError);
    EXPECT_THROW(loadTextureAtlas(target.renderer(), folder / "none.xml", 1.0f), AtlasFormatError);
}

}  // namespace
}  // namespace engine
