/*
 * Checks how an asset's name, extension and kind are read from web addresses and file paths,
 * including those that yield no name.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetDecoding.h"
#include "engine/assets/AssetName.h"

namespace engine {
namespace {

// Percent escapes are decoded, and backslashes separate folders too. The query is cut before the
// last slash is looked for, or "a.png?v=12.5/x" would give "x". A leading dot leaves nothing
// before it, hence no name.
TEST(AssetNameTest, NamesComeFromTheLastComponentUpToTheFirstOtherCharacter) {
    const struct {
        const char* address;
        std::optional<std::string> name;
    } cases[] = {
        {"http://127.0.0.1:8787/content/ios-tessolin/7/spritesheet-hd.png", "spritesheet-hd"},
        {"https://host/7/sounds/big%20win.mp3", "big win"},
        {"https://host/7/a.png?v=12.5/x", "a"},
        {"C:\\art\\button_close-hd.PNG", "button_close-hd"},
        {"/app/spritesheets/hd/fonts/Helvetica_20.fnt", "Helvetica_20"},
        {"archive.tar.gz", "archive"},
        {"plain", "plain"},
        {"/app/.hidden.png", std::nullopt},
        {"https://host/folder/", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(assetNameFrom(c.address), c.name) << c.address;
    }
}

TEST(AssetNameTest, ExtensionsAreLowerCasedAndIgnoreQueriesAndFolderDots) {
    EXPECT_EQ(assetExtension("https://host/7/A.PNG?v=1.5"), "png");
    EXPECT_EQ(assetExtension("/app/spritesheets.hd/readme"), "");
    EXPECT_EQ(assetExtension("sound.Mp3#start"), "mp3");
    EXPECT_EQ(assetKindOf("fnt"), AssetKind::Description);
    EXPECT_EQ(assetKindOf("atf"), AssetKind::CompressedTexture);
    EXPECT_EQ(assetKindOf("gif"), AssetKind::Picture);
}

}  // namespace
}  // namespace engine
