// Every picture, sound and font the game asks for by name is described, and generated in both sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "GeneratedAssets.h"

namespace assetgen::testing {
namespace {

// Both ends are included: prefix "cloud_" with 0 and 6 gives the seven names cloud_0 to cloud_6.
// When first is greater than last the result is empty.
std::vector<std::string> numbered(const std::string& prefix, int first, int last) {
    std::vector<std::string> out;
    for (int n = first; n <= last; ++n) {
        out.push_back(prefix + std::to_string(n));
    }
    return out;
}

// The names the game's screens look up among the packaged pictures.
std::vector<std::string> requiredPictures() {
    // Some names here, such as cloud_3, come again from the numbered families below. That does no
    // harm, because the tests look up each name on its own and never compare the length of this
    // list.
    std::vector<std::string> names{
        "arrow", "blank", "blank_square", "button_blank", "button_blank_260", "button_blank_wide",
        "button_close", "button_gold", "button_move_down", "button_move_up", "button_zoom_in",
        "button_zoom_out", "cardback", "cardfront", "checkbox_box", "checkbox_check", "chest", "chest_base",
        "chest_bottom", "chest_open1", "chest_open2", "chest_open3", "chest_top", "chestreel",
        "chestreel_open", "cloud_3", "cloud_5", "cloud_6", "cloud_left", "cloud_right", "color_swatch_red",
        "color_swatch_yellow_coin", "dialog_bg_huge", "dialog_bg_square", "dialog_bg_wide", "entry_bg",
        "entry_bg_hl", "fb_connecting_spinner2", "fb_login", "floor_0", "floor_construction", "floor_hook",
        "floor_loop_back", "floor_loop_front", "fountain_nozzle", "icon_coin", "icon_collect",
        "icon_hand_scroll", "icon_home", "icon_plus", "level_bar", "level_bar_bg", "lobby_holder",
        "machine_icon_bg_mask", "machine_icon_bg_silver", "man_heel_kick", "modal_square", "mountain_range",
        "nozzle_surround", "powerup_bg", "powerup_bg_border", "prize_silver", "profile-pic-default",
        "reel_frame", "result_bg", "scale_black_rounded_20", "scale_white_rounded_20", "shell", "sky",
        "sound_off", "sound_on", "star", "star_empty", "star_full", "star_large", "tier_0", "title",
        "tower_background", "tower_foreground", "wheel_base", "wheel_bevel", "wheel_center",
        "wheel_indicator", "wheel_piece",
        // The play screen's fallbacks when a machine's own atlas lacks them.
        "button_blank_square",
        // The builder's poses.
        "man_thumbs_up", "man_plans_rolled", "man_plans_unrolled", "man_holding", "man_cheer", "man_sitting",
        "man_empty", "man_waiting", "man_megaphone", "man_dash",
        // Tournament prizes by tier title, lower case.
        "prize_platinum", "prize_gold", "prize_bronze", "prize_runner-up",
        // The fountain's emitter picture.
        "fountain_particle"};
    // Each family must be complete, so a gap in a run fails under the name of the absent picture.
    // The runs of floors and tiers start at 1 because floor_0 and tier_0 already stand in the list
    // above.
    for (const auto& family :
         {numbered("cloud_", 0, 6), numbered("lobby_", 0, 2), numbered("floor_", 1, 15),
          numbered("tier_", 1, 5), numbered("ButtonSheen", 1, 21), numbered("ButtonSheenWide", 1, 27)}) {
        names.insert(names.end(), family.begin(), family.end());
    }
    return names;
}

// The names carry no extension: the manifest test compares them as they are, and the file test
// appends ".mp3".
std::vector<std::string> requiredSounds() {
    std::vector<std::string> names{"thud",
                                   "coin1",
                                   "coin2",
                                   "positive_chime_long",
                                   "positive_chime_short",
                                   "too_bad_horn",
                                   "chest_open",
                                   "button_press",
                                   "button_press_large",
                                   "wheel_peg",
                                   "twinkle",
                                   "star_spin",
                                   "good_melody",
                                   "finale1",
                                   "card_flip",
                                   "building_ratchet",
                                   "building_whistle",
                                   "building_servo_1",
                                   "building_servo_2",
                                   "building_land",
                                   "building_engine_rev",
                                   "building_crank_1",
                                   "building_crank_2",
                                   "building_beeps",
                                   "building_air_1",
                                   "building_air_2",
                                   "water_fountain",
                                   "handle_pull",
                                   "wheel_spin",
                                   "wheel_stop"};
    // These are win1 to win9, which bring the list to 39 names.
    const std::vector<std::string> wins = numbered("win", 1, 9);
    names.insert(names.end(), wins.begin(), wins.end());
    return names;
}

// Unlike the lists of pictures and sounds, this one is compared as a whole, so a font added to the
// manifest must be added here too.
const std::vector<std::string> kFonts{"CandalShadow",
                                      "CandalShadowSmall",
                                      "CandalShadowStroke",
                                      "CandalShadowStrokeSmall",
                                      "CandalShadowStrokeNormal",
                                      "CandalTiny",
                                      "Helvetica",
                                      "Helvetica_20"};

TEST(InventoryTest, ManifestDescribesEveryName) {
    // Sets drop repeats, so this test cannot tell whether the manifest describes a name twice; the
    // count in the next test covers pictures that were packed twice.
    std::set<std::string> pictures, sounds, fonts;
    for (const PictureSpec& p : manifest().pictures) {
        pictures.insert(p.name);
    }
    for (const SoundSpec& s : manifest().sounds) {
        sounds.insert(s.name);
    }
    for (const FontSpec& f : manifest().fonts) {
        fonts.insert(f.face);
    }
    // The check runs one way: the manifest may describe more pictures than the game looks up, and
    // the same holds for the sounds below.
    for (const std::string& name : requiredPictures()) {
        EXPECT_TRUE(pictures.count(name)) << "no picture " << name;
    }
    for (const std::string& name : requiredSounds()) {
        EXPECT_TRUE(sounds.count(name)) << "no sound " << name;
    }
    // Comparing whole sets fails both for a font that is absent and for one that is not expected.
    EXPECT_EQ(fonts, std::set<std::string>(kFonts.begin(), kFonts.end()));
}

TEST(InventoryTest, EveryNameIsGeneratedInBothSetsExactlyOnce) {
    for (const std::string set : {"sd", "hd"}) {
        // A multiset keeps repeats, so a picture that lies in two atlases, or in an atlas and also
        // among the loose files, counts as 2 and fails. With two of them, which one a lookup by
        // name returns would be uncertain.
        std::multiset<std::string> names;
        for (const PackedPicture& p : packedPictures(set)) {
            names.insert(p.name);
        }
        for (const std::string& name : requiredPictures()) {
            EXPECT_EQ(names.count(name), 1u) << name << " in " << set;
        }
        // The .fnt file must exist for every font, as it describes the glyphs wherever the page
        // lies. The .png next to it must exist exactly when the font names no atlas: a font with
        // an atlas fails if a loose page is there, and one without fails if it is not.
        for (const FontSpec& font : manifest().fonts) {
            const std::filesystem::path folder = appDir() / "spritesheets" / set / "fonts";
            EXPECT_TRUE(std::filesystem::exists(folder / (font.face + ".fnt"))) << font.face << " in " << set;
            // A page packed into an atlas is a picture of it, and nowhere else.
            EXPECT_EQ(std::filesystem::exists(folder / (font.face + ".png")), font.atlas.empty())
                << font.face << " in " << set;
            // The page then has to be found under the name of the face among the packed pictures,
            // once in each set.
            if (!font.atlas.empty()) {
                EXPECT_EQ(names.count(font.face), 1u) << font.face << " in " << set;
            }
        }
    }
    // Sounds have no resolution and lie in one folder for both sets, so they are checked once,
    // outside the loop. Only the presence of the file is tested here, not what it holds.
    for (const std::string& name : requiredSounds()) {
        EXPECT_TRUE(std::filesystem::exists(appDir() / "sounds" / (name + ".mp3"))) << name;
    }
}

}  // namespace
}  // namespace assetgen::testing
