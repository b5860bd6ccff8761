/*
 * Parses texture atlas descriptions from XML text and compares the resulting regions, or the error
 * message, with what is expected. Nothing is read from disk and no picture is needed, so the
 * imagePath values are plain strings here.
 */
#include <gtest/gtest.h>

#include "engine/textures/TextureAtlasDescription.h"

namespace engine {
namespace {

TEST(TextureAtlasDescriptionTest, ReadsRegionsAndTrimFrames) {
    const auto atlas = parseTextureAtlasXml(R"(<?xml version="1.0" encoding="UTF-8"?>
        <TextureAtlas imagePath="spritesheet-hd.png">
          <SubTexture name="icon_coin" x="0" y="0" width="40" height="42"/>
          <SubTexture name="star" x="40.5" y="0" width="30" height="28"
                      frameX="-2" frameY="-3" frameWidth="34" frameHeight="33"/>
          <Comment>other elements are skipped</Comment>
        </TextureAtlas>)");

    EXPECT_EQ(atlas.imagePath, "spritesheet-hd.png");
    ASSERT_EQ(atlas.subTextures.size(), 2u);
    // An entry without frame attributes has no frame at all, rather than one equal to its region.
    EXPECT_EQ(atlas.subTextures[0], (SubTextureDescription{"icon_coin", {0, 0, 40, 42}, std::nullopt}));
    // The fractional x of 40.5 has to survive, and so do the negative frame offsets. The frame, 34
    // × 33, is larger than the 30 × 28 region.
    EXPECT_EQ(atlas.subTextures[1],
              (SubTextureDescription{"star", {40.5, 0, 30, 28}, AtlasRect{-2, -3, 34, 33}}));
}

TEST(TextureAtlasDescriptionTest, AnEmptyAtlasIsValid) {
    const auto atlas = parseTextureAtlasXml("<TextureAtlas imagePath='a.png'/>");
    EXPECT_TRUE(atlas.subTextures.empty());
}

// An entry without a name is reported by its position, counted from 1; one with a name is reported
// by that name. A single frame attribute makes the others required: frameWidth alone is refused
// for the lack of frameX.
TEST(TextureAtlasDescriptionTest, RejectsBrokenFilesWithAMessageNamingTheProblem) {
    const struct {
        const char* xml;
        const char* expectedMessagePart;
    } cases[] = {
        {"", "malformed"},
        {"<TextureAtlas imagePath='a.png'><SubTexture name='a'", "malformed"},
        {"\x89PNG\r\n\x1a\n", "malformed"},
        {"<TextureAtlasX/>", "<TextureAtlasX>"},
        {"<TextureAtlas><SubTexture x='0' y='0' width='1' height='1'/></TextureAtlas>",
         "SubTexture #1 has no name"},
        {"<TextureAtlas><SubTexture name='a' x='0' y='0' width='1'/></TextureAtlas>", "\"a\" has no height"},
        {"<TextureAtlas><SubTexture name='a' x='0' y='zero' width='1' height='1'/></TextureAtlas>",
         "y that is not a number: \"zero\""},
        {"<TextureAtlas><SubTexture name='a' x='0' y='0' width='12px' height='1'/></TextureAtlas>",
         "not a number"},
        {"<TextureAtlas><SubTexture name='a' x='0' y='0' width='-4' height='1'/></TextureAtlas>",
         "negative size"},
        {"<TextureAtlas><SubTexture name='a' x='0' y='0' width='4' height='1' "
         "frameWidth='5'/></TextureAtlas>",
         "\"a\" has no frameX"},
    };
    for (const auto& c : cases) {
        try {
            parseTextureAtlasXml(c.xml);
            // Reached when the parser accepts the text; the failure is recorded and the loop goes
            // on to the other cases.
            ADD_FAILURE() << "accepted: " << c.xml;
        } catch (const AtlasFormatError& error) {
            // Matches a part of the message, so its wording may change around the part listed.
            EXPECT_NE(std::string(error.what()).find(c.expectedMessagePart), std::string::npos)
                << "message \"" << error.what() << "\" for " << c.xml;
        }
    }
}

}  // namespace
}  // namespace engine
