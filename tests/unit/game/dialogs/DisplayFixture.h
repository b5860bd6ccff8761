/*
 * Gives display tests a world that can be laid out and animated without loading any pictures.
 * Textures carry only a size, and fonts are written as XML and read by the engine's own parser;
 * the constructor registers both under fixed names. Code under test reaches them through
 * GameServices and the shared FontRegistry, which are global, so the destructor clears both. Tests
 * move time with advance and read the names of played sounds from effects.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Stage.h"
#include "engine/runtime/Clock.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/FontRegistry.h"
#include "engine/textures/Texture.h"

namespace display_testing {

// A picture that only lays out, of a fixed size.
class SizedTexture : public engine::Texture {
public:
    SizedTexture(float width, float height) : width_(width), height_(height) {}
    float width() const override { return width_; }
    float height() const override { return height_; }

private:
    float width_;
    float height_;
};

// Printable ASCII, each letter 8 × 10 on one page, 9 apart (the blank has no picture); size 10,
// line 12.
inline std::shared_ptr<engine::BitmapFont> makeFont(const std::string& face) {
    // The face is put into the XML unescaped, so it must not contain quotes or markup characters.
    std::string xml = "<font><info face=\"" + face +
                      "\" size=\"10\"/><common lineHeight=\"12\" base=\"10\"/>"
                      "<pages><page id=\"0\" file=\"page.png\"/></pages><chars>";
    for (int code = 32; code < 127; ++code) {
        const std::string size = code == 32 ? "width=\"0\" height=\"0\"" : "width=\"8\" height=\"10\"";
        // The letters lie side by side, 8 apart: code 65 starts at (65 - 32) * 8 = 264, and the
        // last, 126, starts at 752 and ends at 760, the width of the page set below. Changing the
        // range or the letter width means changing that page too.
        xml += "<char id=\"" + std::to_string(code) + "\" x=\"" + std::to_string((code - 32) * 8) +
               "\" y=\"0\" " + size + " xoffset=\"0\" yoffset=\"0\" xadvance=\"9\" page=\"0\"/>";
    }
    xml += "</chars></font>";
    std::string error;
    // The result is dereferenced at once, so the XML built above has to stay acceptable to the
    // parser.
    auto font = std::make_shared<engine::BitmapFont>(*engine::BitmapFont::parse(xml, 1, &error));
    font->setPages({std::make_shared<SizedTexture>(760.0f, 10.0f)});
    return font;
}

// One test's display world: a 480 × 320 stage, a manual clock with the game's juggler, the
// packaged picture names as plain sized textures and the packaged font faces as a tiny font.
class DisplayFixture : public ::testing::Test {
protected:
    DisplayFixture() {
        // Runs after the members have been built, so the clock and juggler handed over here
        // already exist.
        installServices(480.0f);
        for (const char* name :
             {"modal_square", "dialog_bg_wide", "dialog_bg_square", "button_blank", "button_blank_wide",
              "fb_connecting_spinner2", "icon_coin", "powerup_bg", "powerup_bg_border", "level_bar_bg",
              "level_bar", "scale_black_rounded_20"}) {
            // Every picture starts at 100 by 60; a test that depends on a size can add the same
            // name again with its own.
            addTexture(name, 100.0f, 60.0f);
        }
        for (const char* face :
             {"CandalShadow", "CandalShadowSmall", "CandalShadowStroke", "CandalShadowStrokeNormal",
              "CandalTiny", "Helvetica", "Helvetica_20", "Verdana"}) {
            engine::FontRegistry::shared().registerFont(makeFont(face));
        }
    }
    ~DisplayFixture() override {
        engine::FontRegistry::shared().clear();
        // The installed callbacks capture this fixture, so they must not outlive it.
        GameServices::install({});
    }

    // Can be called again by a test that needs another width. Only the width reported by the
    // services changes; the stage object stays 480 wide.
    void installServices(float stageWidth) {
        GameServices::install(
            {.clock = clock,
             .juggler = juggler,
             .stageWidth = stageWidth,
             .stageHeight = 320.0f,
             .packagedTexture = [this](const std::string& name) -> std::shared_ptr<engine::Texture> {
                 // Looked up at the time of the call, so textures added after installing are found
                 // as well; an unknown name gives null.
                 const auto found = textures.find(name);
                 return found == textures.end() ? nullptr : found->second;
             },
             .playEffect = [this](const std::string& name) { effects.push_back(name); }});
    }

    void addTexture(const std::string& name, float width, float height) {
        // Replaces an earlier entry of the same name, while objects that already share the old
        // texture keep it.
        textures[name] = std::make_shared<SizedTexture>(width, height);
    }

    // Frame by frame at 60 Hz, as the frame loop moves the clock and the juggler together.
    void advance(double seconds) {
        constexpr double frame = 1.0 / 60.0;
        // A time of 0.1 runs as six full frames; whatever rounding leaves over is below 1e-9 and
        // starts no seventh.
        for (double left = seconds; left > 1e-9; left -= frame) {
            const double step = left < frame ? left : frame;
            // Moved ahead of the juggler, so that animations ending in this frame see the time at
            // its end.
            clock->advance(step);
            juggler->advanceTime(step);
        }
    }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::shared_ptr<engine::Juggler> juggler = std::make_shared<engine::Juggler>();
    std::shared_ptr<engine::Stage> stage = engine::Stage::create(480.0f, 320.0f);
    std::map<std::string, std::shared_ptr<engine::Texture>> textures;
    std::vector<std::string> effects;
};

}  // namespace display_testing
