/*
 * Checks how DeviceTextField lays out and draws text and how DeviceFontLibrary turns a face name
 * into a font file. The fixture draws a small stage into an offscreen target and hands back the
 * pixels; other tests look only at textBounds and texture, which need no frame. Comparing textures
 * shows when a text was rasterised again. The expected results rely on the DejaVu fonts being
 * installed at fixed system paths.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../storage/TemporaryFolder.h"
#include "engine/display/Stage.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SdlPainter.h"
#include "engine/runtime/Log.h"
#include "engine/text/DeviceFontLibrary.h"
#include "engine/text/DeviceTextField.h"
#include "engine/textures/Texture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const std::string kDejaVuMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// A 200 × 60 stage drawn 1:1 into memory.
struct DeviceTextFixture : ::testing::Test {
    DeviceTextFixture() { painter.setViewport({0, 0, 200, 60}, 200, 60); }

    // Clears to black first, so that a pixel that is not black in the capture was drawn by the
    // stage and nothing carries over from an earlier frame.
    FrameCapture draw() {
        target.clear(0x000000);
        painter.begin();
        stage->renderTree(painter);
        painter.end();
        return target.capture();
    }

    // Members are built in the order they are declared, so target must stand before painter, which
    // takes its renderer from it.
    RenderTarget target = RenderTarget::offscreen(200, 60);
    SdlPainter painter{target.renderer()};
    std::shared_ptr<Stage> stage = Stage::create(200, 60);
};

TEST_F(DeviceTextFixture, SystemFaceDrawsItsTextInItsColourInsideTheTextBounds) {
    auto field = DeviceTextField::create(target.renderer(), 200, 60, "Hello", "Verdana", 24, 0xFF0000);
    stage->addChild(field);
    const FrameCapture frame = draw();

    const Rectangle text = field->textBounds();
    ASSERT_GT(text.width, 20);
    int lit = 0;
    int litOutside = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const Rgba pixel = frame.pixel(x, y);
            if (pixel.red > 0 || pixel.green > 0 || pixel.blue > 0) {
                // Smoothed edges in pure red over black are darker reds with green at 0; a glyph
                // drawn without its tint would have green above 0.
                EXPECT_EQ(pixel.green, 0) << "tinted, not white, at " << x << "," << y;
                // The half added to each coordinate tests the centre of the pixel, so a pixel at
                // the edge counts by where its middle lies.
                const bool inside = text.contains({x + 0.5f, y + 0.5f});
                (inside ? lit : litOutside) += 1;
            }
        }
    }
    EXPECT_GT(lit, 100);
    EXPECT_EQ(litOutside, 0);
}

TEST_F(DeviceTextFixture, RasterisesAgainOnlyWhenTextOrStyleChanges) {
    auto field = DeviceTextField::create(target.renderer(), 200, 60, "Coins", "Verdana", 14);
    const auto first = field->texture();
    ASSERT_NE(first, nullptr);

    field->setColor(0x00FF00);
    field->setPosition(10, 10);
    field->setText("Coins");
    // Drawing comes before the comparison, so a rasterisation put off until the frame would show
    // up as well.
    draw();
    EXPECT_EQ(field->texture(), first) << "colour, place and an equal text keep the picture";

    field->setText("Coins!");
    const auto second = field->texture();
    EXPECT_NE(second, first);
    field->setBold(true);
    EXPECT_NE(field->texture(), second);

    field->setText("");
    EXPECT_EQ(field->texture(), nullptr);
    EXPECT_EQ(field->textBounds(), Rectangle{});
}

TEST_F(DeviceTextFixture, AlignsInItsBoxAndWrapsLongLines) {
    auto field = DeviceTextField::create(target.renderer(), 200, 60, "Tier", "Verdana", 12);
    struct Case {
        HorizontalAlign horizontal;
        VerticalAlign vertical;
    };
    for (const Case c : {Case{HorizontalAlign::Left, VerticalAlign::Top},
                         Case{HorizontalAlign::Center, VerticalAlign::Center},
                         Case{HorizontalAlign::Right, VerticalAlign::Bottom}}) {
        field->setHorizontalAlign(c.horizontal);
        field->setVerticalAlign(c.vertical);
        const Rectangle text = field->textBounds();
        // Measures the gap on each side of the 200 by 60 box: an aligned edge has gap 0, and a
        // centred text has equal gaps on opposite sides, give or take half a pixel.
        const float left = text.left(), right = 200 - text.right();
        const float top = text.top(), bottom = 60 - text.bottom();
        switch (c.horizontal) {
            case HorizontalAlign::Left:
                EXPECT_FLOAT_EQ(left, 0);
                EXPECT_FLOAT_EQ(top, 0);
                break;
            case HorizontalAlign::Center:
                EXPECT_NEAR(left, right, 0.5f);
                EXPECT_NEAR(top, bottom, 0.5f);
                break;
            case HorizontalAlign::Right:
                EXPECT_FLOAT_EQ(right, 0);
                EXPECT_FLOAT_EQ(bottom, 0);
                break;
        }
    }

    field->setText("Ask your friends to send you credits, make sure you return the favor!");
    field->setWordWrap(false);
    const Rectangle oneLine = field->textBounds();
    EXPECT_GT(oneLine.width, 200);
    // One and a half line heights lies between one line and two, so the same limit tells a single
    // line from a broken text in the checks below.
    EXPECT_LT(oneLine.height, field->lineHeight() * 1.5f);
    field->setWordWrap(true);
    const Rectangle wrapped = field->textBounds();
    EXPECT_LE(wrapped.width, 200);
    EXPECT_GT(wrapped.height, field->lineHeight() * 1.5f);

    field->setText("one\ntwo");
    field->setWordWrap(false);
    EXPECT_GT(field->textBounds().height, field->lineHeight() * 1.5f) << "a line break always breaks";
}

TEST_F(DeviceTextFixture, SharpAtTheScreensResolutionWithTheSameLayout) {
    auto field = DeviceTextField::create(target.renderer(), 200, 60, "Spin", "Verdana", 12);
    const Rectangle normal = field->textBounds();
    field->setResolution(2);
    const auto texture = field->texture();
    ASSERT_NE(texture, nullptr);
    // The text is rasterised at twice the size, where glyph widths round differently, so the
    // layout may move by up to 2 points but must not double.
    EXPECT_NEAR(field->textBounds().width, normal.width, 2.0f);
    EXPECT_NEAR(texture->width(), field->textBounds().width, 0.01f) << "two pixels per point";
}

// Measuring needs only the font, so bounds and line height work with a null renderer, while a
// texture cannot be made.
TEST(DeviceTextWithoutRenderer, MeasuresButDrawsNothing) {
    auto field = DeviceTextField::create(nullptr, 100, 20, "Player", "Helvetica", 18);
    EXPECT_GT(field->textBounds().width, 0);
    EXPECT_GT(field->lineHeight(), 0);
    EXPECT_EQ(field->texture(), nullptr);
}

TEST(DeviceFontLibraryTest, FindsFacesByNameAndFallsBackToDejaVuSans) {
    ASSERT_TRUE(fs::exists(kDejaVu)) << "fonts-dejavu-core is a build dependency";
    testing::TemporaryFolder folder;
    fs::create_directories(folder / "truetype" / "house");
    // The name has a hyphen and a capitalised extension, and the bytes are those of the Mono face.
    // It is found as "Quill Face" and "quillface", so neither case nor separators count.
    fs::copy_file(kDejaVuMono, folder / "truetype" / "house" / "Quill-Face.TTF");

    DeviceFontLibrary library({folder.path().string(), "/usr/share/fonts"});
    struct Case {
        const char* face;
        bool bold;
        std::string expected;
    };
    // The bold request for "quillface" gets the regular file, as there is no bold one: a matching
    // face goes before a matching weight. "Verdana" in bold falls back to the bold DejaVu file,
    // and a full path is taken as it is.
    const Case cases[] = {
        {"DejaVu Sans", false, kDejaVu},
        {"dejavu_sans", true, kDejaVuBold},
        {"Verdana", false, kDejaVu},
        {"Verdana", true, kDejaVuBold},
        {"Helvetica", false, kDejaVu},
        {"Quill Face", false, (folder / "truetype" / "house" / "Quill-Face.TTF").string()},
        {"quillface", true, (folder / "truetype" / "house" / "Quill-Face.TTF").string()},
        {kDejaVuMono.c_str(), false, kDejaVuMono},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(library.resolve(c.face, c.bold), c.expected) << c.face << (c.bold ? " bold" : "");
    }
    EXPECT_NE(library.font("Verdana", 12, false), nullptr);
    // Both names resolve to the same file, so the opened font has to be shared by file, size and
    // style and not by the name asked for.
    EXPECT_EQ(library.font("Verdana", 12, false), library.font("DejaVu Sans", 12, false)) << "opened once";
}

TEST(DeviceFontLibraryTest, NoFontFilesMeansNoTextAndOneWarning) {
    testing::TemporaryFolder empty;
    // One folder has no fonts and the other does not exist; both must simply yield nothing.
    DeviceFontLibrary library({empty.path().string(), (empty / "missing").string()});
    EXPECT_EQ(library.resolve("Verdana", false), "");

    // Capturing starts after the direct resolve call, so the count covers only what the field
    // causes.
    LogCapture log;
    auto field = DeviceTextField::create(nullptr, 100, 20, "Hello", "Verdana", 12);
    field->setFontLibrary(&library);
    EXPECT_EQ(field->textBounds(), Rectangle{});
    // A new text makes the field look for its font again, and that second failure must not add
    // another warning.
    field->setText("Again");
    EXPECT_EQ(field->texture(), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace engine
