/*
 * Reads the JSON contrast table into faces, turning colour strings into Color values on the way. A
 * required key that is absent, or a colour that does not parse, ends the load with an exception,
 * so callers get the whole table or nothing.
 */
#include "ContrastTable.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace assetgen {

namespace {

using nlohmann::json;

ContrastFace faceFrom(const json& entry) {
    ContrastFace face;
    face.picture = entry.at("picture").get<std::string>();
    for (const auto& [name, box] : entry.at("areas").items()) {
        face.areas[name] = {box.at(0).get<float>(), box.at(1).get<float>(), box.at(2).get<float>(),
                            box.at(3).get<float>()};
    }
    // Without a "tints" entry the face gets white alone, which leaves a picture unchanged when
    // multiplied.
    for (const json& tint : entry.value("tints", json::array({"#ffffff"}))) {
        face.tints.push_back(Color::parse(tint.get<std::string>()));
    }
    for (const json& text : entry.at("texts")) {
        ContrastText one{text.at("area").get<std::string>(),
                         Color::parse(text.at("color").get<std::string>()),
                         text.at("font").get<std::string>(), text.value("sample", std::string("Sample"))};
        // Works only because the areas were filled in above; the check keeps later lookups by area
        // name from missing.
        if (!face.areas.count(one.area)) {
            throw std::invalid_argument("contrast table: " + face.picture + " has no area " + one.area);
        }
        face.texts.push_back(std::move(one));
    }
    return face;
}

}  // namespace

std::vector<ContrastFace> loadContrastTable(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    const json document = json::parse(in);
    std::vector<ContrastFace> faces;
    for (const json& entry : document.at("faces")) {
        faces.push_back(faceFrom(entry));
    }
    return faces;
}

}  // namespace assetgen
