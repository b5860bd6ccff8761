#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Texture;

// One glyph of a bitmap font. Page rectangle and metrics are in points (pixels ÷ texture scale).
struct BitmapGlyph {
    char32_t id = 0;
    float x = 0, y = 0, width = 0, height = 0;
    float xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;
};

// A bitmap font read from a BMFont XML description (the ".fnt" that sits beside its page
// pictures). The font knows its glyph metrics only; the page textures are attached by whoever
// loads the pictures, so parsing stays free of any renderer.
class BitmapFont {
public:
    // Reads the description; the texture scale turns its pixel figures into points. Returns
    // nullopt with `error` filled for anything that is not a usable font description.
    static std::optional<BitmapFont> parse(std::string_view xml, float textureScale, std::string* error);

    const std::string& face() const { return face_; }
    // The size the glyphs were drawn at, in points.
    float size() const { return size_; }
    float lineHeight() const { return lineHeight_; }
    float baseline() const { return baseline_; }
    const std::vector<std::string>& pageFiles() const { return pageFiles_; }

    const BitmapGlyph* glyph(char32_t id) const;
    float kerning(char32_t first, char32_t second) const;

    // The page pictures, in the order of pageFiles(); attached once they are loaded.
    const std::vector<std::shared_ptr<Texture>>& pages() const { return pages_; }
    void setPages(std::vector<std::shared_ptr<Texture>> pages) { pages_ = std::move(pages); }
    const Texture* page(int index) const;

    // Added to the x of every glyph at layout; can be changed after loading to fix a face's
    // placement.
    float offsetX() const { return offsetX_; }
    void setOffsetX(float offset) { offsetX_ = offset; }

private:
    BitmapFont() = default;

    std::string face_;
    float size_ = 0;
    float lineHeight_ = 0;
    float baseline_ = 0;
    float offsetX_ = 0;
    std::vector<std::string> pageFiles_;
    std::vector<std::shared_ptr<Texture>> pages_;
    std::unordered_map<char32_t, BitmapGlyph> glyphs_;
    std::map<std::pair<char32_t, char32_t>, float> kernings_;
};

}  // namespace engine
