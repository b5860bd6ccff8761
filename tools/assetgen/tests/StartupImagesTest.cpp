// The pictures compiled into the game are real PNGs, the high-definition ones at twice the pixels.
#include <gtest/gtest.h>

#include "GeneratedAssets.h"
#include "StartupImages.h"

namespace assetgen::testing {
namespace {

DecodedPng startupPicture(std::string_view name) {
    const std::span<const unsigned char> png = startup_images::find(name);
    return decodePng(png.data(), png.size());
}

TEST(StartupImagesTest, EveryPictureDecodesAndHighDefinitionDoubles) {
    const std::pair<std::string_view, std::string_view> pairs[] = {
        {"splash", "splash_hd"}, {"level_bar", "level_bar_hd"}, {"level_bar_bg", "level_bar_bg_hd"}};
    for (const auto& [sd, hd] : pairs) {
        const DecodedPng small = startupPicture(sd), large = startupPicture(hd);
        ASSERT_GT(small.width, 0) << sd;
        EXPECT_EQ(large.width, 2 * small.width) << hd;
        EXPECT_EQ(large.height, 2 * small.height) << hd;
    }
    EXPECT_TRUE(startup_images::find("no_such_picture").empty());
    EXPECT_EQ(startup_images::all().size(), 6u);
}

// The loading bar stretches its pictures as nine-slices with fixed centres; the packaged bar must match them.
TEST(StartupImagesTest, LoadingBarMatchesItsNineSliceGrids) {
    const DecodedPng track = startupPicture("level_bar_bg"), fill = startupPicture("level_bar");
    EXPECT_EQ(track.width, 3 + 85 + 3);
    EXPECT_EQ(track.height, 3 + 14 + 3);
    EXPECT_EQ(fill.width, 2 + 84 + 2);
    EXPECT_EQ(fill.height, 2 + 14 + 2);
}

}  // namespace
}  // namespace assetgen::testing
