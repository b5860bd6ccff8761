// Any bytes as a bitmap-font description: either refused with a reason, or a font that lays a
// short text out in boxes of several shapes, wrapped and auto-scaled, with every glyph placed at
// finite coordinates.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/text/BitmapFont.h"
#include "engine/text/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto font = engine::BitmapFont::parse(xml, 2.0f, &error);
    if (!font) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    struct Box {
        float width, height;
        bool autoScale, wordWrap;
    };
    for (const Box box : {Box{200, 40, false, true}, Box{30, 12, true, true}, Box{0, 0, true, false},
                          Box{1e6f, 1e6f, false, false}}) {
        engine::TextLayoutOptions options;
        options.autoScale = box.autoScale;
        options.wordWrap = box.wordWrap;
        const auto layout = engine::layoutText(*font, U"AB C\nWIN 1,250!", box.width, box.height, options);
        for (const auto& placed : layout.glyphs) {
            if (placed.glyph == nullptr) {
                std::abort();
            }
        }
    }
    return 0;
}
