/*
 * Turns the JSON asset description into plain lists of pictures, fonts and sounds. Manifest::load
 * reads a file and hands the document to Manifest::parse, which goes through it section by section
 * and uses parsePictures for every picture list. There expand multiplies the entries that stand
 * for several pictures, and pictureFrom converts and checks each resulting one. The lookups at the
 * end search the finished lists in order, and two of them hand out pointers or references into
 * those lists, so the manifest must outlive their results and its lists must not change meanwhile.
 */
#include "Manifest.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace assetgen {

namespace {

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty: an empty text is found at every position and the loop
// would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

PictureSpec pictureFrom(const nlohmann::json& entry, const std::string& atlas) {
    PictureSpec spec;
    spec.name = entry.at("name").get<std::string>();
    const auto& size = entry.at("size");
    spec.width = size.at(0).get<int>();
    spec.height = size.at(1).get<int>();
    // Stops an empty or negative size here, where the picture's name is still at hand for the
    // message.
    if (spec.width <= 0 || spec.height <= 0) {
        throw std::invalid_argument("picture " + spec.name + " has no area");
    }
    spec.recipe = entry.at("recipe").get<std::string>();
    spec.params = entry.value("params", nlohmann::json::object());
    if (entry.contains("nineSlice")) {
        const auto& g = entry["nineSlice"];
        spec.nineSlice = std::array<int, 4>{g.at(0).get<int>(), g.at(1).get<int>(), g.at(2).get<int>(),
                                            g.at(3).get<int>()};
    }
    spec.atlas = atlas;
    return spec;
}

// Appends one spec per picture the entry stands for. "each" is handled before "range", so an entry
// with both repeats its range for every variant: two variants over [1, 3] give six pictures.
void expand(const nlohmann::json& entry, const std::string& atlas, std::vector<PictureSpec>& out) {
    if (entry.contains("each")) {
        for (const auto& variant : entry["each"]) {
            nlohmann::json merged = entry;
            // Removed before the variant is merged in; otherwise the recursion below would meet
            // the same list again without end. A variant may still bring an "each" of its own,
            // which is then expanded in turn.
            merged.erase("each");
            for (const auto& [key, value] : variant.items()) {
                if (key == "params") {
                    // Params are merged key by key, so a variant states only what differs, and a
                    // null in it removes the key. Other keys replace the entry's value whole.
                    merged["params"].merge_patch(value);
                } else {
                    merged[key] = value;
                }
            }
            expand(merged, atlas, out);
        }
        return;
    }
    if (entry.contains("range")) {
        const int first = entry["range"].at(0).get<int>(), last = entry["range"].at(1).get<int>();
        // Both ends are included, and a first above last yields no pictures. "gem{n}" with [1, 3]
        // gives gem1, gem2 and gem3, with params.index 1, 2 and 3.
        for (int n = first; n <= last; ++n) {
            nlohmann::json one = entry;
            one.erase("range");
            one["name"] = replaceAll(entry.at("name").get<std::string>(), "{n}", std::to_string(n));
            // Written after the copy, so these three replace any params of the same names. Recipes
            // can use first and last to place a picture within its series.
            one["params"]["index"] = n;
            one["params"]["first"] = first;
            one["params"]["last"] = last;
            out.push_back(pictureFrom(one, atlas));
        }
        return;
    }
    out.push_back(pictureFrom(entry, atlas));
}

}  // namespace

std::vector<PictureSpec> parsePictures(const nlohmann::json& list, const std::string& atlas) {
    std::vector<PictureSpec> out;
    for (const auto& entry : list) {
        expand(entry, atlas, out);
    }
    return out;
}

// The sections read with at() are required, and a missing one throws a JSON exception. Pictures
// keep the order of the document, those of the atlases first and the loose ones after them.
Manifest Manifest::parse(const nlohmann::json& document) {
    Manifest m;
    m.palette = document.at("palette");
    for (const auto& atlas : document.at("atlases")) {
        const std::string name = atlas.at("name").get<std::string>();
        m.atlases.push_back(name);
        for (PictureSpec& p : parsePictures(atlas.at("pictures"), name)) {
            m.pictures.push_back(std::move(p));
        }
    }
    for (PictureSpec& p : parsePictures(document.at("loose"), "")) {
        m.pictures.push_back(std::move(p));
    }
    // Kept out of `pictures`, so findPicture does not see the start-up images.
    m.startupImages = parsePictures(document.at("startup"), "");
    for (const auto& f : document.at("fonts")) {
        m.fonts.push_back({f.at("face").get<std::string>(), f.at("typeface").get<std::string>(),
                           f.at("size").get<int>(), f.at("style").get<std::string>(),
                           f.value("params", nlohmann::json::object()), f.value("atlas", std::string())});
        const std::string& atlas = m.fonts.back().atlas;
        // The atlases must be read before the fonts for this check, which catches a misspelt atlas
        // while the font's face can still be named.
        if (!atlas.empty() && std::find(m.atlases.begin(), m.atlases.end(), atlas) == m.atlases.end()) {
            throw std::runtime_error("font " + m.fonts.back().face + ": no atlas named " + atlas);
        }
    }
    m.glyphs = document.at("glyphs").get<std::string>();
    for (const auto& s : document.at("sounds")) {
        SoundSpec spec{s.at("name").get<std::string>(), s.at("recipe").get<std::string>(),
                       s.value("params", nlohmann::json::object())};
        // Variants share the entry's recipe and override its name and params. The entry itself
        // then adds no sound, yet it still needs a name because the spec is read first.
        if (s.contains("each")) {
            for (const auto& variant : s["each"]) {
                SoundSpec one = spec;
                one.name = variant.at("name").get<std::string>();
                one.params.merge_patch(variant.value("params", nlohmann::json::object()));
                m.sounds.push_back(std::move(one));
            }
        } else {
            m.sounds.push_back(std::move(spec));
        }
    }
    return m;
}

Manifest Manifest::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    try {
        // The arguments ask for no callback, for exceptions on bad syntax and for comments in the
        // file to be ignored.
        return parse(nlohmann::json::parse(in, nullptr, true, true));
    } catch (const nlohmann::json::exception& e) {
        // Puts the path in front of JSON errors, both bad syntax and missing or mistyped keys. The
        // checks in pictureFrom and parse throw other types, which pass through unchanged.
        throw std::runtime_error(path + ": " + e.what());
    }
}

// Returns the first match, or null when no packaged picture has that name.
const PictureSpec* Manifest::findPicture(const std::string& name) const {
    for (const PictureSpec& p : pictures) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

const FontSpec& Manifest::font(const std::string& face) const {
    const auto found =
        std::find_if(fonts.begin(), fonts.end(), [&face](const FontSpec& f) { return f.face == face; });
    if (found == fonts.end()) {
        throw std::invalid_argument("no bitmap font " + face);
    }
    return *found;
}

// Returns copies in manifest order; the list is empty when no font names that atlas.
std::vector<FontSpec> Manifest::fontsOf(const std::string& atlas) const {
    std::vector<FontSpec> out;
    std::copy_if(fonts.begin(), fonts.end(), std::back_inserter(out),
                 [&atlas](const FontSpec& font) { return font.atlas == atlas; });
    return out;
}

}  // namespace assetgen
