/*
 * Feeds whole, oversized and damaged pictures to the image decoder. A small PNG is built in
 * memory, then re-encoded as JPEG or altered byte by byte, and the result must be either a usable
 * image or an ImageDecodeError. The PNG helpers rewrite the size and its checksum together, so a
 * false size is not turned away merely for a bad checksum.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <cstdint>
#include <string>
#include <vector>

#include "../storage/TemporaryFolder.h"
#include "engine/image/PngEncoder.h"
#include "engine/storage/FileSystem.h"
#include "engine/textures/DecodedImage.h"

namespace engine {
namespace {

// Only a view: the string must outlive the span. A temporary is fine as an argument, since it
// lives until the full call ends.
std::span<const std::uint8_t> asBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string checkerPng() {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 16 * 16; ++i) {
        // Adding the row number shifts each row by one: pixel 0 is white and pixel 16, just below
        // it, is black.
        const std::uint8_t value = (i + i / 16) % 2 == 0 ? 255 : 0;
        pixels.insert(pixels.end(), {value, value, value, 255});
    }
    return *encodePng({16, 16, pixels});
}

// Most significant byte first, as PNG stores its numbers. The string must already hold four bytes
// from the given position.
void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
    }
}

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) {
            // The subtraction gives all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// The same picture claiming another size, with a valid header checksum, so the decoder gets past
// the header and meets data that does not fit.
std::string withSize(std::string png, std::uint32_t width, std::uint32_t height) {
    // Eight signature bytes, four of length and four of chunk type put the width at 16 and the
    // height at 20. The checksum at 29 covers the type and 13 data bytes, 17 in all from 12.
    putBigEndian(png, 16, width);
    putBigEndian(png, 20, height);
    putBigEndian(png, 29, crc32(std::string_view(png).substr(12, 17)));
    return png;
}

TEST(PictureBytesTest, JpegDecodesToo) {
    testing::TemporaryFolder folder;
    const auto png = checkerPng();
    const auto image = DecodedImage::fromBytes(asBytes(png));
    const auto file = folder / "picture.jpg";
    ASSERT_EQ(IMG_SaveJPG(image.surface(), file.c_str(), 90), 0) << IMG_GetError();
    const auto jpeg = FileSystem::read(file);
    ASSERT_TRUE(jpeg);
    const auto decoded = DecodedImage::fromBytes(asBytes(*jpeg));
    EXPECT_EQ(decoded.width(), 16);
    EXPECT_EQ(decoded.height(), 16);
}

// Without the check the decoder would try to allocate gigabytes for the claimed size first.
TEST(PictureBytesTest, OversizedPicturesAreRefusedFromTheirHeader) {
    const auto png = checkerPng();
    // The largest side is refused when both sides have it, so the total size is limited as well as
    // each side.
    const struct {
        std::uint32_t width, height;
    } oversized[] = {{40000, 40000},
                     {DecodedImage::kMaxSide + 1, 1},
                     {1, DecodedImage::kMaxSide + 1},
                     {DecodedImage::kMaxSide, DecodedImage::kMaxSide},
                     {0xFFFFFFFFu, 0xFFFFFFFFu}};
    for (const auto& size : oversized) {
        // Caught by hand rather than with EXPECT_THROW, because the message must name the limit
        // too.
        try {
            DecodedImage::fromBytes(asBytes(withSize(png, size.width, size.height)));
            ADD_FAILURE() << size.width << "x" << size.height;
        } catch (const ImageDecodeError& error) {
            EXPECT_NE(std::string(error.what()).find("limit is 8192 pixels a side"), std::string::npos)
                << error.what();
        }
    }

    testing::TemporaryFolder folder;
    const auto file = folder / "huge.png";
    ASSERT_TRUE(FileSystem::write(file, withSize(png, 40000, 40000)).ok());
    EXPECT_THROW(DecodedImage::fromFile(file.string()), ImageDecodeError);
}

TEST(PictureBytesTest, OversizedJpegIsRefusedFromItsFrameHeader) {
    testing::TemporaryFolder folder;
    const auto image = DecodedImage::fromBytes(asBytes(checkerPng()));
    const auto file = folder / "picture.jpg";
    ASSERT_EQ(IMG_SaveJPG(image.surface(), file.c_str(), 90), 0) << IMG_GetError();
    auto jpeg = *FileSystem::read(file);
    // Finds the baseline frame marker. Height follows at offset 5 and width at 7, high byte first,
    // so setting those bytes turns 0x0010 into 0xFF10.
    const auto frame = jpeg.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    jpeg[frame + 5] = jpeg[frame + 7] = static_cast<char>(0xFF);  // 65295 pixels high and wide
    EXPECT_THROW(DecodedImage::fromBytes(asBytes(jpeg)), ImageDecodeError);
}

TEST(PictureBytesTest, DamagedPicturesAreErrorsNotCrashes) {
    const auto png = checkerPng();
    std::string flipped = png;
    // Starts beyond the 33 bytes of signature and header, so the size stays readable and the
    // damage hits what follows.
    for (std::size_t i = 40; i < flipped.size(); i += 7) {
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    }
    // The cut at 33 bytes leaves a complete header with no picture data behind it.
    const std::string cases[] = {
        png.substr(0, png.size() / 2),
        png.substr(0, 33),
        flipped,
        withSize(png, 0, 0),
        withSize(png, 16, 17),  // more rows than the data holds
        std::string("\xFF\xD8\xFF\xE0", 4),
        std::string("GIF89a"),
        std::string(1000, '\0'),
        "<html>not found</html>",
    };
    // Either result passes, but an exception of another type would escape the catch and fail the
    // test.
    for (const auto& bytes : cases) {
        try {
            const auto image = DecodedImage::fromBytes(asBytes(bytes));
            EXPECT_GT(image.width(), 0);  // a lenient decoder may still make something of it
        } catch (const ImageDecodeError& error) {
            EXPECT_FALSE(std::string(error.what()).empty());
        }
    }
}

}  // namespace
}  // namespace engine
