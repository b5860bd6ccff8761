/*
 * Turns atlas XML into a plain description, stopping at the first problem with an
 * AtlasFormatError. parseTextureAtlasXml checks the document and its root, then reads each
 * SubTexture through readRect and readNumber. The text from describe travels along as `where`, so
 * that a message can say which element is at fault. Whether regions fit the picture is left to
 * TextureAtlas, which knows its size.
 */
#include "engine/textures/TextureAtlasDescription.h"

#include <pugixml.hpp>

#include "engine/runtime/NumberText.h"

namespace engine {
namespace {

// An element without a name is called by its position counted from one: index 0 gives "SubTexture
// #1".
std::string describe(const pugi::xml_node& subTexture, std::size_t index) {
    const char* name = subTexture.attribute("name").value();
    return *name ? "SubTexture \"" + std::string(name) + "\"" : "SubTexture #" + std::to_string(index + 1);
}

double readNumber(const pugi::xml_node& node, const char* attribute, const std::string& where) {
    const pugi::xml_attribute found = node.attribute(attribute);
    // Tells an absent attribute from one that is present but unreadable, which gets its own
    // message below.
    if (!found) {
        throw AtlasFormatError(where + " has no " + attribute);
    }
    const auto value = parseNumberText(found.value());
    if (!value) {
        throw AtlasFormatError(where + " has a " + attribute + " that is not a number: \"" + found.value() +
                               "\"");
    }
    return *value;
}

AtlasRect readRect(const pugi::xml_node& node, const char* x, const char* y, const char* width,
                   const char* height, const std::string& where) {
    const AtlasRect rect{readNumber(node, x, where), readNumber(node, y, where),
                         readNumber(node, width, where), readNumber(node, height, where)};
    // Only sizes are refused here. A negative position is normal for a frame, and TextureAtlas
    // refuses it for a region.
    if (rect.width < 0.0 || rect.height < 0.0) {
        throw AtlasFormatError(where + " has a negative size");
    }
    return rect;
}

}  // namespace

TextureAtlasDescription parseTextureAtlasXml(std::string_view xml) {
    pugi::xml_document document;
    // The size is passed along because a string_view need not end in a null character.
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        throw AtlasFormatError(std::string("atlas XML is malformed: ") + parsed.description() +
                               " at offset " + std::to_string(parsed.offset));
    }
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "TextureAtlas") {
        throw AtlasFormatError("atlas XML has the root <" + std::string(root.name()) +
                               "> instead of <TextureAtlas>");
    }

    TextureAtlasDescription description;
    // A missing attribute gives an empty path here, not an error.
    description.imagePath = root.attribute("imagePath").value();
    std::size_t index = 0;
    for (const pugi::xml_node& node : root.children("SubTexture")) {
        // Built before the name is checked, so that even a nameless element can be pointed out.
        const std::string where = describe(node, index++);
        SubTextureDescription sub;
        sub.name = node.attribute("name").value();
        if (sub.name.empty()) {
            throw AtlasFormatError(where + " has no name");
        }
        sub.region = readRect(node, "x", "y", "width", "height", where);
        // Either size attribute makes all four frame attributes required; frameX or frameY alone
        // is ignored.
        if (node.attribute("frameWidth") || node.attribute("frameHeight")) {
            sub.frame = readRect(node, "frameX", "frameY", "frameWidth", "frameHeight", where);
        }
        description.subTextures.push_back(std::move(sub));
    }
    return description;
}

}  // namespace engine
