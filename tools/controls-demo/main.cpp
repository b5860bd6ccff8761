// Draws a screen of the engine's text and controls without a display and saves it as a PNG:
// a bitmap font made on the spot from a TrueType face, device-font text, a button, a progress
// bar, a text input and a list of friends with a scroll bar.
//
//   controls-demo [output.png]

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/controls/Button.h"
#include "engine/controls/List.h"
#include "engine/controls/ListItemRenderer.h"
#include "engine/controls/ProgressBar.h"
#include "engine/controls/ScrollContainer.h"
#include "engine/controls/TextInput.h"
#include "engine/display/NineSliceImage.h"
#include "engine/display/Quad.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/DeviceFontLibrary.h"
#include "engine/text/DeviceTextField.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/TextField.h"
#include "engine/textures/RootTexture.h"

using namespace engine;

namespace {

// Builds one screen of controls in memory and writes it to a PNG. main makes a headless
// application, buildScreen fills its stage, a few frames run and then one is captured; a standard
// exception on the way ends in an error line and exit code 1. The artwork is drawn here: panel and
// makeBitmapFont paint on a blankSurface and upload turns it into a texture. This constant ties
// them together: pictures are painted at that many pixels per point while the layout is in points,
// so 960 by 640 pixels are 480 by 320 points.
constexpr float kPixelsPerPoint = 2.0f;

SdlSurfacePtr blankSurface(int width, int height) {
    SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        throwSdlError("cannot make a picture");
    }
    // Zero is transparent black, so the gaps between letters on the font page stay see-through.
    SDL_FillRect(surface.get(), nullptr, 0);
    return surface;
}

// Copies the surface into a texture, so the caller keeps the surface and may free it afterwards.
// The size is given in pixels with the scale beside it: 80 by 80 pixels stand for 40 by 40 points.
std::shared_ptr<RootTexture> upload(SDL_Renderer* renderer, SDL_Surface* surface) {
    SdlTexturePtr texture(SDL_CreateTextureFromSurface(renderer, surface));
    if (!texture) {
        throwSdlError("cannot upload a picture");
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    return std::make_shared<RootTexture>(std::move(texture), surface->w, surface->h, kPixelsPerPoint);
}

// A rounded panel with a border, drawn at two pixels per point: the artwork of skins and faces.
std::shared_ptr<RootTexture> panel(SDL_Renderer* renderer, int widthPoints, int heightPoints,
                                   int radiusPoints, std::uint32_t fill, std::uint32_t border) {
    const int width = static_cast<int>(widthPoints * kPixelsPerPoint);
    const int height = static_cast<int>(heightPoints * kPixelsPerPoint);
    const float radius = radiusPoints * kPixelsPerPoint;
    const float borderWidth = kPixelsPerPoint;
    SdlSurfacePtr surface = blankSurface(width, height);
    auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distance outside the rounded rectangle's inner core, for anti-aliased edges.
            const float cx = std::max({radius - (x + 0.5f), 0.0f, (x + 0.5f) - (width - radius)});
            // Both distances are zero in the core, so straight edges and corners share one
            // formula. With a radius of 20 pixels, pixel (0, 40) of an 80 by 80 panel gives 19.5
            // and 0, hence inside 0.5 and an opaque border; pixel (0, 0) gives 19.5 twice, hence
            // inside about -7.6 and full transparency.
            const float cy = std::max({radius - (y + 0.5f), 0.0f, (y + 0.5f) - (height - radius)});
            const float inside = radius - std::sqrt(cx * cx + cy * cy);  // > 0 inside
            // The half pixel centres the fade on the outline: opaque from 0.5 inside, gone from
            // 0.5 outside.
            const float alpha = std::clamp(inside + 0.5f, 0.0f, 1.0f);
            const std::uint32_t rgb = inside < borderWidth ? border : fill;
            // Rows are pitch bytes apart, which may exceed width times four; dividing by 4 turns
            // bytes into pixel steps.
            pixels[y * surface->pitch / 4 + x] =
                SDL_MapRGBA(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF,
                            static_cast<Uint8>(alpha * 255));
        }
    }
    return upload(renderer, surface.get());
}

// A bitmap font of the printable ASCII letters, rasterised from a TrueType face into one page
// and described in BMFont XML, as the packaged fonts are.
std::shared_ptr<BitmapFont> makeBitmapFont(SDL_Renderer* renderer, const std::string& faceName,
                                           int pointSize) {
    // The face is asked for at pixel size, 16 points becoming 32, to suit two pixels per point.
    // faceName does not choose it; it only goes into the XML.
    TTF_Font* face =
        DeviceFontLibrary::shared().font("DejaVu Sans", pointSize * static_cast<int>(kPixelsPerPoint), true);
    if (!face) {
        throw std::runtime_error("no TrueType face for the bitmap font");
    }
    // The page size is repeated as scaleW and scaleH in the XML below, so the two must change
    // together.
    SdlSurfacePtr page = blankSurface(512, 256);
    std::string chars;
    int penX = 0, penY = 0;
    const int lineHeight = TTF_FontHeight(face);
    for (char32_t letter = 32; letter < 127; ++letter) {
        int minX, maxX, minY, maxY, advance;
        if (TTF_GlyphMetrics32(face, letter, &minX, &maxX, &minY, &maxY, &advance) != 0) {
            continue;
        }
        SdlSurfacePtr glyph(TTF_RenderGlyph32_Blended(face, letter, SDL_Color{255, 255, 255, 255}));
        const int width = glyph ? glyph->w : 0;
        // Letters are packed left to right with two pixels between neighbours. At penX 490 a
        // letter 21 wide would need 513 of 512 pixels, so it starts a new row, one line height
        // plus two further down.
        if (penX + width + 2 > page->w) {
            penX = 0;
            penY += lineHeight + 2;
        }
        if (glyph) {
            // Copies colour and alpha as they are. Blending onto the empty page would multiply
            // white by its alpha first, leaving grey fringes around the letters.
            SDL_SetSurfaceBlendMode(glyph.get(), SDL_BLENDMODE_NONE);
            SDL_Rect at{penX, penY, glyph->w, glyph->h};
            SDL_BlitSurface(glyph.get(), nullptr, page.get(), &at);
        }
        // Written even without a glyph picture, with size 0, so the letter keeps its advance. It
        // must come before penX moves on, since it records where the letter was placed.
        chars += "<char id=\"" + std::to_string(letter) + "\" x=\"" + std::to_string(penX) + "\" y=\"" +
                 std::to_string(penY) + "\" width=\"" + std::to_string(width) + "\" height=\"" +
                 std::to_string(glyph ? glyph->h : 0) + "\" xoffset=\"0\" yoffset=\"0\" xadvance=\"" +
                 std::to_string(advance) + "\" page=\"0\"/>\n";
        penX += width + 2;
    }
    // The measures are in pixels, and parse is given the scale. The kerning pair is A (65) and V
    // (86), pulled 3 pixels or 1.5 points closer, as in the title's AVANTI.
    const std::string xml =
        "<font><info face=\"" + faceName + "\" size=\"" +
        std::to_string(pointSize * static_cast<int>(kPixelsPerPoint)) + "\"/><common lineHeight=\"" +
        std::to_string(TTF_FontLineSkip(face)) + "\" base=\"" + std::to_string(TTF_FontAscent(face)) +
        "\" scaleW=\"512\" scaleH=\"256\" pages=\"1\"/><pages><page id=\"0\" "
        "file=\"demo.png\"/></pages><chars count=\"95\">" +
        chars + "</chars><kernings><kerning first=\"65\" second=\"86\" amount=\"-3\"/></kernings></font>";
    std::string error;
    auto font = BitmapFont::parse(xml, kPixelsPerPoint, &error);
    if (!font) {
        throw std::runtime_error("the demo font does not parse: " + error);
    }
    auto shared = std::make_shared<BitmapFont>(std::move(*font));
    shared->setPages({upload(renderer, page.get())});
    return shared;
}

struct Friend {
    std::string name;
};

// A row of the friend list: a name in the device font and a check box, tinted when selected.
class FriendRow : public ListItemRenderer {
public:
    // The entry picture is 20 points square, so the grid leaves 4-point corners, the panel's
    // radius, unstretched.
    FriendRow(SDL_Renderer* renderer, const std::shared_ptr<Texture>& entry)
        : background_(NineSliceImage::create(entry, Rectangle{4, 4, 12, 12})),
          name_(DeviceTextField::create(renderer, 150, 28, "", "Verdana", 12, 0x575757)),
          box_(Quad::create(14, 14, 0xB0B0B0)),
          check_(Quad::create(8, 8, 0x425885)) {
        background_->setSize(195, 28);
        name_->setHorizontalAlign(HorizontalAlign::Left);
        name_->setResolution(kPixelsPerPoint);
        name_->setX(8);
        // The box is centred in the 28-point row (7 + 14 + 7), and the check sits 3 points inside
        // it on every side.
        box_->setPosition(173, 7);
        check_->setPosition(176, 10);
        for (const auto& part :
             std::vector<std::shared_ptr<DisplayObject>>{background_, name_, box_, check_}) {
            part->setTouchable(part == background_);
            addChild(part);
        }
        // Gives a new row its colours and check visibility before any selection change reaches it.
        selectionChanged();
    }

protected:
    void dataChanged() override { name_->setText(dataAs<Friend>() ? dataAs<Friend>()->name : ""); }
    void selectionChanged() override {
        background_->setColor(isSelected() ? 0x3D527C : 0xFFFFFF);
        name_->setColor(isSelected() ? 0xFFFFFF : 0x575757);
        check_->setVisible(isSelected());
    }

private:
    std::shared_ptr<NineSliceImage> background_;
    std::shared_ptr<DeviceTextField> name_;
    std::shared_ptr<Quad> box_;
    std::shared_ptr<Quad> check_;
};

void buildScreen(Application& app) {
    SDL_Renderer* renderer = app.target().renderer();
    const auto& stage = app.stage();
    stage->setColor(0x2B3A55);

    // Comes first: the lookup on the next line and the text fields and buttons below use the font
    // by name.
    FontRegistry::shared().registerFont(makeBitmapFont(renderer, "DemoSans", 16));
    FontRegistry::shared().font("DemoSans")->setOffsetX(-1);

    const auto dialog =
        NineSliceImage::create(panel(renderer, 40, 40, 10, 0xF4EFE6, 0xC9B99A), {12, 12, 16, 16});
    // A margin of 12 points remains on each side: 12 + 456 + 12 = 480 and 12 + 296 + 12 = 320.
    dialog->setSize(456, 296);
    dialog->setPosition(12, 12);
    stage->addChild(dialog);

    auto title =
        TextField::create(196, 22, "Bitmap font, shrunk to fit: AVANTI 1,250", "DemoSans", 16, 0x425885);
    title->setAutoScale(true);
    title->setWordWrap(false);
    title->setHorizontalAlign(HorizontalAlign::Left);
    title->setPosition(28, 30);
    stage->addChild(title);

    auto device = DeviceTextField::create(renderer, 196, 44,
                                          "Device font (Verdana): Ask your friends to send you credits!",
                                          "Verdana", 12, 0x373737);
    device->setHorizontalAlign(HorizontalAlign::Left);
    device->setResolution(kPixelsPerPoint);
    device->setPosition(28, 60);
    stage->addChild(device);

    auto button = Button::create(panel(renderer, 112, 36, 8, 0x4A66A0, 0x2E4270), "Send Invites");
    button->setFontName("DemoSans");
    button->setFontSize(14);
    button->setFontColor(0xFFFFFF);
    button->setPosition(28, 116);
    stage->addChild(button);

    auto disabled = Button::create(panel(renderer, 72, 36, 8, 0x337B3D, 0x1F5226), "Go!");
    disabled->setFontName("DemoSans");
    disabled->setFontSize(14);
    disabled->setFontColor(0xFFFFFF);
    disabled->setEnabled(false);
    disabled->setPosition(152, 116);
    stage->addChild(disabled);

    auto loading = TextField::create(160, 20, "Loading...", "DemoSans", 12, 0x575757);
    loading->setHorizontalAlign(HorizontalAlign::Left);
    loading->setPosition(28, 164);
    stage->addChild(loading);
    auto bar = ProgressBar::create(196);
    // Two points above and below leave 10 of the track picture's 14, the height the fill picture
    // is drawn at.
    bar->setPadding(2);
    bar->setBackgroundSkin(
        NineSliceImage::create(panel(renderer, 20, 14, 7, 0x3A3A3A, 0x222222), {7, 3, 6, 8}));
    auto fill = NineSliceImage::create(panel(renderer, 20, 10, 5, 0xE8BA1C, 0xB58E0E), {5, 2, 10, 6});
    bar->setFillSkin(fill);
    bar->setValue(0.65f);
    bar->setPosition(28, 186);
    stage->addChild(bar);

    auto input = TextInput::create(renderer, 196, 28);
    input->setBackgroundSkin(
        NineSliceImage::create(panel(renderer, 20, 20, 5, 0xFFFFFF, 0xA0A0A0), {6, 6, 8, 8}));
    input->setBackgroundFocusedSkin(
        NineSliceImage::create(panel(renderer, 20, 20, 5, 0xFFFFFF, 0x425885), {6, 6, 8, 8}));
    input->textDisplay()->setFontName("Helvetica");
    input->textDisplay()->setFontSize(16);
    input->textDisplay()->setResolution(kPixelsPerPoint);
    input->textDisplay()->setHorizontalAlign(HorizontalAlign::Center);
    input->setMaxChars(18);
    input->setPosition(28, 220);
    stage->addChild(input);
    input->refresh();
    input->setFocus();
    // This is 15 letters in 20 bytes of UTF-8, so it fits the limit of 18 only when letters are
    // counted, not bytes.
    input->insertText("Łucja Żółwińska");

    auto hint = TextField::create(196, 20, "at most 18 letters, Enter submits", "DemoSans", 10, 0x8A8A8A);
    hint->setPosition(28, 252);
    stage->addChild(hint);

    // White, so that a row can tint it. The factory below holds a copy of the pointer, which keeps
    // the one picture shared and alive after this function returns.
    const auto entry = panel(renderer, 20, 20, 4, 0xFFFFFF, 0xC9C9C9);
    auto list = List::create(230, 200);
    list->setScrollBarSize(25, 30);
    list->setGap(3);
    list->setAllowMultipleSelection(true);
    list->setItemRendererFactory([renderer, entry] { return std::make_shared<FriendRow>(renderer, entry); });
    std::vector<std::any> friends;
    for (const char* name :
         {"Anna Berg", "Anna Lind", "Bruno Díaz", "Chloé Martin", "Dmitri Volkov", "Emeka Obi", "Freya Holm",
          "Gustavo Reyes", "Hana Sato", "Zoe Park", "anna moss"}) {
        friends.emplace_back(Friend{name});
    }
    list->setItems(std::move(friends));
    // Indices count from zero into the items set just before; choosing three needs multiple
    // selection switched on.
    list->setSelectedIndices({1, 3, 4});
    list->setPosition(236, 60);
    stage->addChild(list);
    // Eleven rows of 28 with gaps of 3 are 338 points high in a view of 200, so 40 is within
    // reach: the first row is gone and the second, from 31 to 59, loses its top 9 points.
    list->scroller()->setVerticalScrollPosition(40);

    auto listTitle = TextField::create(230, 30, "Ask for Credits", "DemoSans", 18, 0x425885);
    listTitle->setPosition(236, 24);
    stage->addChild(listTitle);
    auto picked = TextField::create(230, 20, "", "DemoSans", 10, 0x575757);
    picked->setText(std::to_string(list->selectedIndices().size()) + " friends chosen");
    picked->setPosition(236, 266);
    stage->addChild(picked);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string output = argc > 1 ? argv[1] : "controls-demo.png";
    try {
        ApplicationOptions options;
        options.title = "Controls demo";
        options.headless = true;
        options.windowWidth = 960;
        options.windowHeight = 640;
        Application app(options);
        buildScreen(app);
        app.runFor(0.1);  // a few frames: the caret is on
        app.captureFrame().savePng(output);
        std::printf("wrote %s\n", output.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "controls-demo: %s\n", error.what());
        return 1;
    }
    return 0;
}
