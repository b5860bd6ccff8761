#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "Color.h"

namespace assetgen {

// One text colour a screen sets on a face, in one of the face's areas.
struct ContrastText {
    std::string area;
    Color color;
    std::string font;    // a bitmap font face of the manifest
    std::string sample;  // what the contact sheet writes
};

// A dialog background or button picture with the regions its texts occupy (points of the picture), the tints
// the game lays over it (white for untinted) and the texts set on it.
struct ContrastFace {
    std::string picture;
    std::map<std::string, std::array<float, 4>> areas;
    std::vector<Color> tints;
    std::vector<ContrastText> texts;
};

// assets/contrast.json: every dialog background and button picture with the text colours set on it. Throws
// std::invalid_argument naming the face when a text names an area the face does not have.
std::vector<ContrastFace> loadContrastTable(const std::string& path);

// The least contrast every text must reach on its face.
constexpr float kMinimumContrast = 4.5f;

}  // namespace assetgen
