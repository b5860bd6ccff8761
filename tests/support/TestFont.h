#pragma once

#include <memory>
#include <string>

#include "engine/text/BitmapFont.h"
#include "support/TestTexture.h"

// A bitmap font of a face for layouts in tests: printable ASCII, each letter 8 × 10 on one page,
// 9 apart (the blank has no picture); size 10, line 12.
inline std::shared_ptr<engine::BitmapFont> makeTestFont(const std::string& face) {
    std::string xml = "<font><info face=\"" + face +
                      "\" size=\"10\"/><common lineHeight=\"12\" base=\"10\"/>"
                      "<pages><page id=\"0\" file=\"page.png\"/></pages><chars>";
    for (int code = 32; code < 127; ++code) {
        const std::string size = code == 32 ? "width=\"0\" height=\"0\"" : "width=\"8\" height=\"10\"";
        xml += "<char id=\"" + std::to_string(code) + "\" x=\"" + std::to_string((code - 32) * 8) +
               "\" y=\"0\" " + size + " xoffset=\"0\" yoffset=\"0\" xadvance=\"9\" page=\"0\"/>";
    }
    xml += "</chars></font>";
    std::string error;
    auto font = std::make_shared<engine::BitmapFont>(*engine::BitmapFont::parse(xml, 1, &error));
    font->setPages({TestTexture::make(760.0f, 10.0f)});
    return font;
}
