/*
 * Checks PNG encoding by round trip: generated RGBA bytes are encoded, decoded again through
 * DecodedImage and compared byte for byte, and the file that writePng leaves on disk must equal
 * the in-memory encoding. The second test passes sizes that do not fit their pixel data and
 * expects a refusal with an error text and no file.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdint>
#include <vector>

#include "../storage/TemporaryFolder.h"
#include "engine/image/PngEncoder.h"
#include "engine/storage/FileSystem.h"
#include "engine/textures/DecodedImage.h"

namespace engine {
namespace {

std::vector<std::uint8_t> gradient(int width, int height) {
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bytes.insert(bytes.end(),
                         {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 60),
                          static_cast<std::uint8_t>(200), static_cast<std::uint8_t>(x * 50 + y)});
        }
    }
    return bytes;
}

// The decoded picture's pixels, row by row, in RGBA order.
std::vector<std::uint8_t> pixelsOf(const DecodedImage& image) {
    SDL_Surface* surface = image.surface();
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < surface->h; ++y) {
        // Rows are copied one at a time because a surface's pitch may be larger than its width
        // times 4.
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        bytes.insert(bytes.end(), row, row + surface->w * 4);
    }
    return bytes;
}

TEST(PngEncoderTest, EncodedPixelsDecodeBackExactlyFromBytesAndFile) {
    const auto pixels = gradient(5, 3);
    const RgbaPixels picture{5, 3, pixels};
    std::string error;
    const auto png = encodePng(picture, &error);
    ASSERT_TRUE(png) << error;
    // A PNG starts with the byte 0x89, so the letters begin at index 1.
    EXPECT_EQ(png->substr(1, 3), "PNG");
    const auto decoded =
        DecodedImage::fromBytes(std::span(reinterpret_cast<const std::uint8_t*>(png->data()), png->size()));
    EXPECT_EQ(decoded.width(), 5);
    EXPECT_EQ(decoded.height(), 3);
    EXPECT_EQ(pixelsOf(decoded), pixels);

    testing::TemporaryFolder folder;
    const auto file = folder / "shots" / "lobby.png";
    ASSERT_TRUE(writePng(file, picture).ok());
    EXPECT_EQ(FileSystem::read(file), png);
}

TEST(PngEncoderTest, PixelsThatDoNotMatchTheirSizeAreRefused) {
    const auto pixels = gradient(4, 4);
    // 5x4 needs 80 bytes but gradient(4, 4) gives 64. The -4x-4 case multiplies out to those same
    // 64 bytes, so comparing products alone would let it through.
    const RgbaPixels bad[] = {
        {5, 4, pixels},
        {0, 0, {}},
        {-4, -4, pixels},
        {4, 4, std::span(pixels).first(10)},
    };
    for (const auto& picture : bad) {
        std::string error;
        EXPECT_FALSE(encodePng(picture, &error));
        EXPECT_FALSE(error.empty());
    }
    testing::TemporaryFolder folder;
    EXPECT_FALSE(writePng(folder / "bad.png", bad[0]).ok());
    EXPECT_FALSE(FileSystem::exists(folder / "bad.png"));
}

}  // namespace
}  // namespace engine
