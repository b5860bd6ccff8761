/*
 * Draws the whole font comparison once, in the constructor, and changes nothing afterwards. Later
 * children lie over earlier ones, so the ground comes first, then the gauge, the menu button and
 * one row for each entry of kFontRows. A row holds two sample boxes and the font's name, and the
 * font registry decides whether a box shows the sample or the "n/a" text.
 */
#include "states/FontTestState.h"

#include "Game.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "common/GameServices.h"
#include "engine/assets/AssetServices.h"
#include "engine/controls/Button.h"
#include "engine/display/Quad.h"
#include "engine/events/Event.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/TextField.h"
#include "states/DeveloperMenuButton.h"

namespace {

// Dark enough that every white sample and name reads on the ground and on both stripes, while the
// stripes still stand apart from each other.
constexpr std::uint32_t kGround = 0x666666;
constexpr std::uint32_t kStripeDark = 0x1F5376;
constexpr std::uint32_t kStripeLight = 0x557488;
// Widest first, so each narrower stripe lies over the one before it.
constexpr std::array<float, 6> kStripeWidths = {36, 32, 28, 24, 20, 16};
constexpr float kBoxWidth = 40.0f;
constexpr float kBoxHeight = 16.0f;
constexpr float kBorder = 1.0f;
constexpr std::uint32_t kBorderColor = 0xFFFFFF;
constexpr float kSampleSize = 12.0f;
// This box ends at 150 + 40 = 190, left of the widest stripe, which starts at 202.
constexpr float kRightAlignedLeft = 150.0f;
// The box runs from 200 to 240, so its middle is 220, the same as kGaugeLine. Changing this value
// or kBoxWidth alone would move the samples off the gauge's centre.
constexpr float kCentredLeft = 200.0f;
constexpr float kNameLeft = 250.0f;
// Wider and larger than the samples' boxes, so the longest name stays readable on a 320-pixel
// screen.
constexpr float kNameWidth = 150.0f;
constexpr float kNameSize = 9.0f;
constexpr float kMenuLeft = 10.0f;
constexpr const char* SAMPLE = "TEET";
constexpr const char* NO_FONT = "n/a";

// Prefers the registry set in the asset services and falls back to the shared one when none is
// set.
const engine::FontRegistry& fonts() {
    const engine::FontRegistry* registry = GameServices::assets().fonts;
    return registry != nullptr ? *registry : engine::FontRegistry::shared();
}

}  // namespace

FontTestState::FontTestState(Game& game) : game_(game) {
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    addChild(GameDisplayHelpers::drawRectangle(kGround, static_cast<int>(screen.width),
                                               static_cast<int>(screen.height)));
    addGauge(screen.height);
    addMenuButton();
    // Rows are counted from 0, so the eighth starts at 7 * 25 = 175.
    for (std::size_t row = 0; row < kFontRows.size(); ++row) {
        addFontRow(static_cast<int>(row), kFontRows[row]);
    }
}

// addSampleBox() compares this result with SAMPLE to choose the typeface, so the two texts must
// stay different.
std::string FontTestState::sampleFor(std::string_view fontName) {
    return fonts().isRegistered(fontName) ? SAMPLE : NO_FONT;
}

void FontTestState::addGauge(float screenHeight) {
    bool dark = true;
    for (const float width : kStripeWidths) {
        auto stripe = engine::Quad::create(width, screenHeight, dark ? kStripeDark : kStripeLight);
        // Centres each stripe on the gauge line: the 36-wide one runs from 202 to 238, the 16-wide
        // one from 212 to 228. Each step therefore shows 2 pixels of the wider stripe on either
        // side, which makes an off-centre sample easy to spot.
        stripe->setPosition(kGaugeLine - width / 2.0f, 0.0f);
        addChild(stripe);
        dark = !dark;
    }
}

void FontTestState::addMenuButton() {
    menuButton_ = DeveloperMenuButton::create("Menu");
    // The button's pivot is its middle, so half its width is added to keep the left edge at
    // kMenuLeft. A width of 60 gives x = 40.
    menuButton_->setPosition(kMenuLeft + menuButton_->width() / 2.0f,
                             DeveloperMenuButton::middleOfPlace(*menuButton_, 1));
    addChild(menuButton_);
    menuTap_ = menuButton_->addEventListener(
        engine::Event::TRIGGERED, [this](engine::Event&) { game_.changeState(Game::LOBBY_STATE); });
}

void FontTestState::addFontRow(int row, std::string_view fontName) {
    const float top = kRowSpacing * static_cast<float>(row);
    addSampleBox(kRightAlignedLeft, top, fontName, false);
    addSampleBox(kCentredLeft, top, fontName, true);
    // The name is written in one fixed font rather than the one under test, so it does not depend
    // on that font being registered.
    auto name = engine::TextField::create(kNameWidth, kBoxHeight, std::string(fontName),
                                          std::string(GameConstants::FONT_CANDAL_TINY), kNameSize,
                                          GameConstants::COLOR_PLATINUM);
    name->setAutoScale(true);
    name->setHorizontalAlign(engine::HorizontalAlign::Left);
    name->setPosition(kNameLeft, top);
    addChild(name);
}

void FontTestState::addSampleBox(float left, float top, std::string_view fontName, bool centred) {
    // The border lies just outside the box, so it never covers where the text may go.
    for (const auto& [x, y, width, height] :
         {std::array<float, 4>{-kBorder, -kBorder, kBoxWidth + 2 * kBorder, kBorder},
          std::array<float, 4>{-kBorder, kBoxHeight, kBoxWidth + 2 * kBorder, kBorder},
          std::array<float, 4>{-kBorder, 0, kBorder, kBoxHeight},
          std::array<float, 4>{kBoxWidth, 0, kBorder, kBoxHeight}}) {
        auto edge = engine::Quad::create(width, height, kBorderColor);
        // For the centred box of the second row, with left 200 and top 25, the upper strip lies at
        // y = 24 and the lower at 41. Both run from x = 199 to 241 and so fill the corners, while
        // the side strips cover only the box's own height.
        edge->setPosition(left + x, top + y);
        addChild(edge);
    }
    // A font that is missing draws nothing, so its "n/a" is written in the plain font.
    const std::string sampleText = sampleFor(fontName);
    const std::string face =
        sampleText == SAMPLE ? std::string(fontName) : std::string(GameConstants::FONT_HELVETICA);
    auto sample = engine::TextField::create(kBoxWidth, kBoxHeight, sampleText, face, kSampleSize,
                                            GameConstants::COLOR_PLATINUM);
    sample->setAutoScale(true);
    sample->setHorizontalAlign(centred ? engine::HorizontalAlign::Center : engine::HorizontalAlign::Right);
    sample->setVerticalAlign(engine::VerticalAlign::Center);
    sample->setPosition(left, top);
    addChild(sample);
}

void FontTestState::destroy() {
    // The tap handler uses this object, so it is cancelled before the button is let go and the
    // sprite destroyed.
    menuTap_.cancel();
    menuButton_.reset();
    engine::Sprite::destroy();
}
