/*
 * Saves a filled picture as PNG and reads it back by path and from memory, comparing size and
 * first pixel, then feeds in input that cannot be decoded and expects an ImageDecodeError.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/textures/DecodedImage.h"

namespace engine {
namespace {

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DecodedImageTest, RoundTripsThroughPngFilesAndBytes) {
    const std::string path = std::string(VANTORRA_BINARY_DIR) + "/decoded-image-test.png";
    // The colour is written as RGBA, so 0x336699CC must come back as the bytes 33, 66, 99, CC in
    // that order in memory.
    DecodedImage::filled(6, 3, 0x336699CCu).savePng(path);

    const DecodedImage fromFile = DecodedImage::fromFile(path);
    const DecodedImage fromBytes = DecodedImage::fromBytes(readFile(path));
    // Removed before the assertions, because a failing ASSERT leaves the test at once.
    std::remove(path.c_str());
    for (const DecodedImage* image : {&fromFile, &fromBytes}) {
        ASSERT_EQ(image->width(), 6);
        ASSERT_EQ(image->height(), 3);
        const auto* pixel = static_cast<const std::uint8_t*>(image->surface()->pixels);
        EXPECT_EQ((std::vector<int>{pixel[0], pixel[1], pixel[2], pixel[3]}),
                  (std::vector<int>{0x33, 0x66, 0x99, 0xCC}));
    }
}

TEST(DecodedImageTest, BrokenInputIsAnErrorNamingIt) {
    EXPECT_THROW(DecodedImage::fromBytes({}), ImageDecodeError);
    const std::vector<std::uint8_t> garbage = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_THROW(DecodedImage::fromBytes(garbage), ImageDecodeError);
    // A plain try block instead of EXPECT_THROW, since the message itself must contain the path.
    try {
        DecodedImage::fromFile("/nonexistent/picture.png");
        ADD_FAILURE();
    } catch (const ImageDecodeError& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/picture.png"), std::string::npos);
    }
}

}  // namespace
}  // namespace engine
