// Every text colour the game sets on a dialog background or a button reads on the packaged picture: measured
// against every pixel of the area the text lies in, at both resolutions and under every tint.
#include <gtest/gtest.h>

#include <map>

#include "Contrast.h"
#include "ContrastTable.h"
#include "GeneratedAssets.h"

namespace assetgen::testing {
namespace {

// The static is filled on the first call and shared by the tests of this program, so the JSON is
// read once. Should loading throw, the static stays unset and the next call tries again.
const std::vector<ContrastFace>& table() {
    static const std::vector<ContrastFace> loaded =
        loadContrastTable((assetsDir() / "contrast.json").string());
    return loaded;
}

// The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance, so black on white gives
// 1.05 / 0.05 = 21 and a colour on itself gives 1. Both orders are checked because the result must
// not depend on which colour is the text.
TEST(ContrastTest, RatiosMatchKnownPairs) {
    struct Pair {
        uint32_t a, b;
        float ratio;
    };
    for (const Pair& p : {Pair{0x000000, 0xFFFFFF, 21.0f}, Pair{0xFFFFFF, 0xFFFFFF, 1.0f},
                          Pair{0x767676, 0xFFFFFF, 4.54f}, Pair{0x425885, 0xFFFFFF, 7.08f}}) {
        EXPECT_NEAR(contrastRatio(Color::rgb(p.a), Color::rgb(p.b)), p.ratio, 0.01f) << std::hex << p.a;
        EXPECT_NEAR(contrastRatio(Color::rgb(p.b), Color::rgb(p.a)), p.ratio, 0.01f) << std::hex << p.a;
    }
}

TEST(ContrastTest, EveryDialogBackgroundAndCaptionButtonIsInTheTable) {
    std::map<std::string, int> listed;
    for (const ContrastFace& face : table()) {
        // Counting, not just noting, lets a picture listed twice fail as well: the check below
        // wants exactly 1, and a picture that is absent reads as 0.
        ++listed[face.picture];
    }
    for (const PictureSpec& spec : manifest().pictures) {
        const bool dialog = spec.name.rfind("dialog_bg_", 0) == 0;
        // A button recipe that sets its own "color" parameter is not required to be in the table.
        const bool blankButton = spec.recipe == "button" && !spec.params.contains("color");
        if (dialog || blankButton) {
            EXPECT_EQ(listed[spec.name], 1) << spec.name << " is not in assets/contrast.json";
        }
    }
}

TEST(ContrastTest, EveryTextColourReadsOnItsFaceAtBothResolutions) {
    for (const auto& [set, scale] : {std::pair<std::string, int>{"sd", 1}, {"hd", 2}}) {
        std::map<std::string, PackedPicture> packed;
        for (const PackedPicture& p : packedPictures(set)) {
            packed[p.name] = p;
        }
        // Keyed by file because several faces may lie in one atlas, which is then decoded once.
        // The map is renewed for each set, since sd and hd can use the same file name for
        // different pixels.
        std::map<std::string, DecodedPng> pages;
        for (const ContrastFace& face : table()) {
            ASSERT_TRUE(packed.count(face.picture)) << face.picture << " is not packaged";
            const PackedPicture& picture = packed.at(face.picture);
            if (!pages.count(picture.file)) {
                pages[picture.file] = decodePng(appDir() / "spritesheets" / set / picture.file);
            }
            const DecodedPng& page = pages.at(picture.file);
            for (const ContrastText& text : face.texts) {
                const auto& [x, y, w, h] = face.areas.at(text.area);
                // The table gives areas in standard-definition pixels: one with x 10 and w 100
                // ends at 110 in sd and at 220 in hd. These checks must precede the measuring,
                // which gets a bare pointer into the page and would otherwise run on into a
                // neighbouring picture.
                ASSERT_LE((x + w) * scale, picture.width) << face.picture << " " << text.area;
                ASSERT_LE((y + h) * scale, picture.height) << face.picture << " " << text.area;
                const PixelArea area{page.rgba.data(),
                                     page.width,
                                     picture.x + static_cast<int>(x * scale),
                                     picture.y + static_cast<int>(y * scale),
                                     static_cast<int>(w * scale),
                                     static_cast<int>(h * scale)};
                const Letter letter = letterOf(manifest().font(text.font), text.color);
                // A rimmed letter needs two contrasts: its fill against the rim here, and its edge
                // against the face under each tint below.
                if (letter.rim) {
                    EXPECT_GE(contrastRatio(letter.fill, *letter.rim), kMinimumContrast) << text.font;
                }
                for (const Color& tint : face.tints) {
                    const AreaContrast measured = worstContrast(area, tint, letter.edge());
                    const std::string what = set + " " + face.picture + " tinted " + tint.hex() + ": " +
                                             text.color.hex() + " " + text.font + " in the " + text.area;
                    // A pixel that is not fully opaque would let the background through, and the
                    // ratio measured from the face alone would not be what the player sees.
                    EXPECT_EQ(measured.minimumAlpha, 255) << what << " lies over a see-through face";
                    EXPECT_GE(measured.ratio, kMinimumContrast) << what;
                }
            }
        }
    }
}

}  // namespace
}  // namespace assetgen::testing
