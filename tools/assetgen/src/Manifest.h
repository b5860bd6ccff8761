#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace assetgen {

// One picture to draw: its name, its size in points, the routine that draws it and that routine's settings.
struct PictureSpec {
    std::string name;
    int width = 0;   // points
    int height = 0;  // points
    std::string recipe;
    nlohmann::json params = nlohmann::json::object();
    // The stretchable centre (x, y, width, height) in points, for pictures the game draws as nine-slices.
    std::optional<std::array<int, 4>> nineSlice;
    // The atlas that holds it, or empty for a loose picture.
    std::string atlas;
};

struct FontSpec {
    std::string face;      // the name text fields ask for
    std::string typeface;  // a FontLibrary face
    int size = 0;          // points
    std::string style;     // "shadow", "shadowStroke" or "plain"
    nlohmann::json params = nlohmann::json::object();
    // The atlas its page is packed into, beside the pictures its text is drawn on, so that a
    // label needs no texture of its own; empty for a page of its own.
    std::string atlas;
};

struct SoundSpec {
    std::string name;
    std::string recipe;
    nlohmann::json params = nlohmann::json::object();
};

// The descriptions in assets/: every packaged picture, font and sound and the start-up pictures.
struct Manifest {
    nlohmann::json palette = nlohmann::json::object();
    std::vector<std::string> atlases;   // in packing order
    std::vector<PictureSpec> pictures;  // packaged (atlas or loose)
    std::vector<PictureSpec> startupImages;
    std::vector<FontSpec> fonts;
    std::string glyphs;  // UTF-8: every character the bitmap fonts hold
    std::vector<SoundSpec> sounds;

    static Manifest parse(const nlohmann::json& document);
    static Manifest load(const std::string& path);

    const PictureSpec* findPicture(const std::string& name) const;
    // The bitmap font of that face; throws std::invalid_argument when there is none.
    const FontSpec& font(const std::string& face) const;
    // The fonts whose pages go into that atlas ("" for those with pages of their own).
    std::vector<FontSpec> fontsOf(const std::string& atlas) const;
};

// Reads a picture list: entries with "range": [first, last] repeat for each number, "{n}" in the name and
// params.index taking the number; entries with "each": [...] repeat once per element, merged over the entry.
std::vector<PictureSpec> parsePictures(const nlohmann::json& list, const std::string& atlas);

}  // namespace assetgen
